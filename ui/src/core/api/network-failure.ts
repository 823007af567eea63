// The page's own fetch rejects with a TypeError when it reaches no server, worded by each engine
// in its own way: "Failed to fetch" (Chromium), "NetworkError when attempting to fetch resource."
// (Firefox), "Load failed" (WebKit, which this program runs in).
const NO_SERVER_WORDS = ['fetch', 'Load failed'];

/** True when a failure of the page's own fetch means that no server was reached. */
export function isNoServerReached(failure: unknown): boolean {
  return failure instanceof TypeError && NO_SERVER_WORDS.some((words) => failure.message.includes(words));
}
