// Texts that follow the configured site address, shared by every table.
import { APP_VERSION, SITE_URL } from '../api/config';

export const SITE_HOST: string = new URL(SITE_URL).host;

// A host name that looks like the site's own game servers; a site on a bare address (a loopback
// test build) gets a neutral example instead of "play.127.0.0.1:18480".
const siteName = new URL(SITE_URL).hostname;
const isAddress = /^[\d.]+$/.test(siteName) || siteName.startsWith('[') || !siteName.includes('.');
const siteDomain = siteName.split('.').length > 2 ? siteName.split('.').slice(1).join('.') : siteName;
export const SAMPLE_SERVER_HOST = isAddress ? 'play.example.com' : `play.${siteDomain}`;

export const SERVERCHAN_SITE_HOST = 'sct.ftqq.com';

export const APP_VERSION_TEXT = `Vorn Server Browser Desktop v${APP_VERSION}`;
