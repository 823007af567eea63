declare const __SITE_URL__: string;
declare const __FORUM_URL__: string;
declare const __UPDATE_URL__: string;
