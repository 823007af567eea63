// Failure texts of the alert channels can quote the address they were sent to (the HTTP service
// names a refused URL, for one), and webhook addresses and send keys are secrets: both go.

const URL_IN_TEXT = /\b[a-z][a-z0-9+.-]*:\/\/[^\s"'<>]+/gi;

export const HIDDEN = '[hidden]';

function forms(secret: string): string[] {
  const all = new Set([secret]);
  try {
    all.add(encodeURIComponent(secret));
    all.add(encodeURI(secret));
  } catch {
    // A lone surrogate has no encoded form to hide.
  }
  return [...all].filter((form) => form !== '').sort((a, b) => b.length - a.length);
}

export function redactSecrets(text: string, secrets: readonly string[]): string {
  let result = text;
  for (const secret of secrets) {
    if (!secret) continue;
    for (const form of forms(secret)) result = result.split(form).join(HIDDEN);
  }
  return result.replace(URL_IN_TEXT, HIDDEN);
}
