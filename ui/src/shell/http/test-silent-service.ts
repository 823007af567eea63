// Test helper: the program's HTTP service as it bounds an exchange. It ends the exchange at its
// whole-exchange limit, the one the page sent or its own default, and rejects with its text, a
// plain string. Both run on the page's (possibly fake) clock.
import { SERVICE_DEFAULT_TIMEOUT_MS, SERVICE_TIMED_OUT_TEXT } from './service-limits';

function limitOf(timeout: unknown): number {
  return typeof timeout === 'number' ? timeout : SERVICE_DEFAULT_TIMEOUT_MS;
}

/** The service's answer to a request that a server takes and never answers. */
export function silentServiceAnswer(timeout: unknown): Promise<never> {
  return new Promise((_resolve, reject) => setTimeout(() => reject(SERVICE_TIMED_OUT_TEXT), limitOf(timeout)));
}

/** The service's answer to a request it sent: the server's, unless the limit comes first. */
export function boundedServiceAnswer<T>(timeout: unknown, exchange: Promise<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(SERVICE_TIMED_OUT_TEXT), limitOf(timeout));
    exchange.then(resolve, reject).finally(() => clearTimeout(timer));
  });
}
