import { loadHttp, type HttpModule } from '../../shell/services';
import { fetchWithTimeout } from './timed-fetch';

// Failure texts of a script module that cannot be loaded, as engines (and the shell's loaders) word them.
const LOAD_FAILURE_WORDS = ['module', 'import', 'Cannot find', 'Failed to resolve'];

export type SendInit = RequestInit & {
  /** Milliseconds for the whole exchange, body included, on either road: no request waits for ever. */
  timeout: number;
};

function failureText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === 'string' ? error : String(error);
}

export function isServiceLoadFailure(error: unknown): boolean {
  const text = failureText(error);
  return LOAD_FAILURE_WORDS.some((word) => text.includes(word));
}

/**
 * Sends through the shell's HTTP service, and through the page's own fetch only when that
 * service cannot be loaded. An answer of the service, good or bad, is never sent again, and
 * any other failure of the service passes on unchanged.
 */
export async function sendRequest(url: string, init: SendInit, onFallback?: () => void): Promise<Response> {
  let http: HttpModule;
  try {
    http = await loadHttp();
  } catch (error) {
    if (!isServiceLoadFailure(error)) throw error;
    onFallback?.();
    const { timeout, ...rest } = init;
    return fetchWithTimeout(url, rest, timeout);
  }
  // Only the loading is tested for those words: a send failure whose text happens to hold one
  // (an address with "import" in its query) must not send the request a second time.
  return http.fetch(url, init);
}
