// Where the site lives and how the client names itself to it.
import { readSetting, writeSetting } from '../settings/setting';
import { SETTINGS } from '../settings/registry';
import { SITE_URL } from './site-url';

export { SITE_URL };

export const APP_VERSION = '1.8.0';

export const CLIENT_USER_AGENT = `Tamel-Desktop-HTTP/${APP_VERSION} (+${SITE_URL})`;

let cachedBaseUrl: string | null = null;

/** The configured API base address, read from storage once per page load. */
export function getApiBaseUrl(): string {
  if (cachedBaseUrl === null) {
    cachedBaseUrl = readSetting(SETTINGS.apiBaseUrl);
  }
  return cachedBaseUrl;
}

/** Stored as typed: the settings page shows exactly what the user entered. */
export function saveApiBaseUrl(url: string): void {
  cachedBaseUrl = url;
  // A refused write leaves the in-memory value for this run.
  writeSetting(SETTINGS.apiBaseUrl, url);
}
