// The shell service: hands a link to the system's handler. The program admits only the links its
// open rule allows (http, https, mailto, tel, steam, steamchina) and refuses any other program.

import { invoke } from '../core';

export async function open(path: string): Promise<void> {
  await invoke<null>('plugin:shell|open', { path });
}

/** The same as `open`, under the name callers of a link expect. */
export const openUrl = open;
