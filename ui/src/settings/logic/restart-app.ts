import { relaunch } from '../../shell/process';

/** The program stops its loop and starts again with the same arguments; outside the shell this rejects. */
export function restartApp(): Promise<void> {
  return relaunch();
}
