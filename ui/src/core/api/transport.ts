import { loadHttp, type HttpModule } from '../../shell/services';

// Failure texts of a script module that cannot be loaded, as engines (and the shell's loaders) word them.
const LOAD_FAILURE_WORDS = ['module', 'import', 'Cannot find', 'Failed to resolve'];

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
export async function sendRequest(url: string, init: RequestInit, onFallback?: () => void): Promise<Response> {
  let http: HttpModule;
  try {
    http = await loadHttp();
  } catch (error) {
    if (!isServiceLoadFailure(error)) throw error;
    onFallback?.();
    return globalThis.fetch(url, init);
  }
  // Only the loading is tested for those words: a send failure whose text happens to hold one
  // (an address with "import" in its query) must not send the request a second time.
  return http.fetch(url, init);
}
