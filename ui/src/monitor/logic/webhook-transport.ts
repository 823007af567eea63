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

export function postJson(url: string, body: unknown): Promise<Response> {
  return sendRequest(url, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
    timeout: WEBHOOK_TIMEOUT_MS,
  });
}
