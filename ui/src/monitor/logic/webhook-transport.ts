// Alert posts leave through the desktop program's HTTP service. Only when that service cannot be
// loaded (a page outside the program) does the page's own fetch send them: a post the service
// failed on may still have arrived, and must not arrive twice.
import { sendRequest } from '../../core/api/transport';

/** A check waits for each alert in turn; a receiver that never answers must not stop monitoring. */
export const WEBHOOK_TIMEOUT_MS = 15_000;

/** Absolute http or https only: anything else would resolve against the page's own origin. */
export function isWebhookAddress(url: string): boolean {
  if (!url) return false;
  try {
    const parsed = new URL(url);
    return parsed.protocol === 'https:' || parsed.protocol === 'http:';
  } catch {
    return false;
  }
}

export async function postJson(url: string, body: unknown): Promise<Response> {
  const controller = new AbortController();
  const timer = setTimeout(
    () => controller.abort(new Error(`no answer within ${WEBHOOK_TIMEOUT_MS / 1000} s`)),
    WEBHOOK_TIMEOUT_MS,
  );
  const init: RequestInit = {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
    signal: controller.signal,
  };
  try {
    return await sendRequest(url, init);
  } finally {
    clearTimeout(timer);
  }
}
