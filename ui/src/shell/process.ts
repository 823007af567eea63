// The process service: restart and end the desktop program. Outside the shell both reject
// and nothing else happens.

import { callService } from './commands';

/** Ends the event loop and starts the program again with the same arguments. */
export async function relaunch(): Promise<void> {
  await callService('plugin:process|restart', {});
}

/** Ends the program with the given exit code. */
export async function exit(code = 0): Promise<void> {
  await callService('plugin:process|exit', { code });
}
