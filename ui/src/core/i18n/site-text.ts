// Texts that follow the configured site address, shared by every table.
import { APP_VERSION, SITE_URL } from '../api/config';

export const SITE_HOST: string = new URL(SITE_URL).host;

// A host name that looks like the site's own game servers.
const siteDomain = SITE_HOST.split('.').length > 2 ? SITE_HOST.split('.').slice(1).join('.') : SITE_HOST;
export const SAMPLE_SERVER_HOST = `play.${siteDomain}`;

export const SERVERCHAN_SITE_HOST = 'sct.ftqq.com';

export const APP_VERSION_TEXT = `Vorn Server Browser Desktop v${APP_VERSION}`;
