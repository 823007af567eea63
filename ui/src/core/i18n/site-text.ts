// Texts that follow the configured site address, shared by every table.

export const APP_VERSION = '1.8.0';

export const SITE_HOST: string = new URL(__SITE_URL__).host;

// A host name that looks like the site's own game servers.
const siteDomain = SITE_HOST.split('.').length > 2 ? SITE_HOST.split('.').slice(1).join('.') : SITE_HOST;
export const SAMPLE_SERVER_HOST = `play.${siteDomain}`;

export const SERVERCHAN_SITE_HOST = 'sct.ftqq.com';

export const APP_VERSION_TEXT = `Vorn Server Browser Desktop v${APP_VERSION}`;
