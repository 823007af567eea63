// The opener service: hands a link to the system's handler. The program admits only the links its
// open rule allows (http, https, mailto, tel, steam, steamchina) and never a program of the page's choice.

import { callService } from '../commands';

export async function openUrl(url: string): Promise<void> {
  await callService('plugin:opener|open_url', { url });
}

/** The same as `openUrl`. */
export const open = openUrl;
