// The page's own fetch with an end: the engine's fetch waits as long as the server keeps the
// connection open, so every request of the page's own goes through here with a bound.
import { SERVICE_TIMED_OUT_TEXT } from '../../shell/http/service-limits';

/** The text of an exchange that ran out of time, the same on both roads (the HTTP service's own). */
export const TIMED_OUT_TEXT = SERVICE_TIMED_OUT_TEXT;

/** An error object on every engine (a DOMException is none in some), named as the engines name a time-out. */
function timedOut(): Error {
  const error = new Error(TIMED_OUT_TEXT);
  error.name = 'TimeoutError';
  return error;
}

/** True for a request ended by its bound: the page fetch's abort or the service's refusal. */
export function isTimedOut(failure: unknown): boolean {
  if (failure === TIMED_OUT_TEXT) return true;
  return failure instanceof Error && failure.name === 'TimeoutError';
}

// Statuses whose answer has no body; a Response made with one refuses any.
const NULL_BODY_STATUSES = [204, 205, 304];

/**
 * Ends the whole exchange after `timeoutMs`, the body included: the answer is read whole within
 * the bound, as the program's HTTP service answers. A signal of the caller's still ends it earlier.
 */
export async function fetchWithTimeout(url: string, init: RequestInit, timeoutMs: number): Promise<Response> {
  const controller = new AbortController();
  const { signal } = init;
  const followCaller = () => controller.abort(signal?.reason);
  if (signal?.aborted) followCaller();
  else signal?.addEventListener('abort', followCaller, { once: true });
  let expired = false;
  const timer = setTimeout(() => {
    expired = true;
    controller.abort(timedOut());
  }, timeoutMs);
  try {
    const response = await globalThis.fetch(url, { ...init, signal: controller.signal });
    if (response.status < 200 || response.status > 599) return response;
    const empty = NULL_BODY_STATUSES.includes(response.status) || init.method?.toUpperCase() === 'HEAD';
    const whole = new Response(empty ? null : await response.arrayBuffer(), {
      status: response.status,
      statusText: response.statusText,
      headers: response.headers,
    });
    Object.defineProperty(whole, 'url', { value: response.url });
    return whole;
  } catch (error) {
    // Engines word an abort their own way (WebKit: "Fetch is aborted"), some without its reason.
    throw expired ? timedOut() : error;
  } finally {
    clearTimeout(timer);
    // The caller's signal may outlive many exchanges (a whole session's).
    signal?.removeEventListener('abort', followCaller);
  }
}
