// Apart from config.ts so that the settings registry can default to it without an import cycle.

/** The server-list site's HTTPS root, without a trailing slash; fixed at build time. */
export const SITE_URL: string = __SITE_URL__;
