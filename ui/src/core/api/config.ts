// Where the site lives and how the client names itself to it.
import { readText, writeText } from '../storage';

export const APP_VERSION = '1.8.0';

/** The server-list site's HTTPS root, without a trailing slash; fixed at build time. */
export const SITE_URL: string = __SITE_URL__;

export const CLIENT_USER_AGENT = `Tamel-Desktop-HTTP/${APP_VERSION} (+${SITE_URL})`;

export const BASE_URL_KEY = 'apiBaseUrl';

let cachedBaseUrl: string | null = null;

/** The configured API base address, read from storage once per page load. */
export function getApiBaseUrl(): string {
  if (cachedBaseUrl === null) {
    cachedBaseUrl = readText(BASE_URL_KEY) || SITE_URL;
  }
  return cachedBaseUrl;
}

/** Stored as typed: the settings page shows exactly what the user entered. */
export function saveApiBaseUrl(url: string): void {
  cachedBaseUrl = url;
  // A refused write leaves the in-memory value for this run.
  writeText(BASE_URL_KEY, url);
}
