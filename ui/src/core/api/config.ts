// Where the site lives and how the client names itself to it.

export const APP_VERSION = '1.8.0';

/** The server-list site's HTTPS root, without a trailing slash; fixed at build time. */
export const SITE_URL: string = __SITE_URL__;

export const CLIENT_USER_AGENT = `Tamel-Desktop-HTTP/${APP_VERSION} (+${SITE_URL})`;

const BASE_URL_KEY = 'apiBaseUrl';

let cachedBaseUrl: string | null = null;

/** The configured API base address, read from storage once per page load. */
export function getApiBaseUrl(): string {
  if (cachedBaseUrl === null) {
    let stored: string | null;
    try {
      stored = localStorage.getItem(BASE_URL_KEY);
    } catch {
      stored = null;
    }
    cachedBaseUrl = stored ? stored : SITE_URL;
  }
  return cachedBaseUrl;
}

/** Stored as typed: the settings page shows exactly what the user entered. */
export function saveApiBaseUrl(url: string): void {
  cachedBaseUrl = url;
  try {
    localStorage.setItem(BASE_URL_KEY, url);
  } catch {
    // The in-memory value still applies for this run.
  }
}
