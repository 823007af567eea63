// Test helper: the program's HTTP service meeting a server that takes each request and never
// answers. The service ends the exchange at its whole-exchange limit, the one the page sent or its
// own default, and rejects with its text, a plain string.

/** The service's limit for a caller that sends none (src/services/http/fetch_types.hpp). */
export const SERVICE_DEFAULT_TIMEOUT_MS = 60_000;

/** The service's answer to one such request: on the page's (possibly fake) clock. */
export function silentServiceAnswer(timeout: unknown): Promise<never> {
  const limit = typeof timeout === 'number' ? timeout : SERVICE_DEFAULT_TIMEOUT_MS;
  return new Promise((_resolve, reject) => setTimeout(() => reject('request timed out'), limit));
}
