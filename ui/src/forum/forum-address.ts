// The forum as the forum and check-in tabs reach it; the root is fixed when the page is built.

/** The forum's root address, without a trailing slash. */
export const FORUM_URL: string = __FORUM_URL__;

export const CHECKIN_PATH = '/plugin.php?id=quil_core_api:tamel_sign';
