// Where the forum's account endpoints live; the root is fixed when the page is built.

/** The forum's root address, without a trailing slash. */
export const FORUM_URL: string = __FORUM_URL__;

export const FORUM_LOGIN_PATH = '/plugin.php?id=quil_core_api:tamel_login';

export const SECURE_CODE_PAGE_URL = `${FORUM_URL}/plugin.php?id=quil_steam_openid:SoftLogin_getsecurecode`;
