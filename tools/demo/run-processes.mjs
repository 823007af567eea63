// The program's processes of one demo run. The demo starts the program with the run's mark in its
// environment; a restart starts the same executable anew, detached, and it inherits that
// environment, so the restarted program (not a child of the demo) is found by its mark among the
// live processes. Node offers no subreaper and no wait for another's child, so this looks in /proc.
import { randomBytes } from 'node:crypto';
import { readdirSync, readFileSync, readlinkSync, realpathSync } from 'node:fs';

/** The environment variable that carries the run's mark. */
export const RUN_MARK = 'VORN_DEMO_RUN';

/** A mark no other run of the demo carries. */
export function newRunMark() {
  return `${process.pid}-${randomBytes(6).toString('hex')}`;
}

/**
 * The ids of the live processes of `executable` whose environment carries `mark`. Its other
 * children (WebKit's processes, a browser it opened) inherit the mark too but run other executables.
 */
export function processesOfRun(executable, mark) {
  let binary;
  try {
    binary = realpathSync(executable);
  } catch {
    return []; // no such program, so none of it runs
  }
  const wanted = `${RUN_MARK}=${mark}`;
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // A rebuilt binary leaves the running one's link marked as deleted.
      if (readlinkSync(`/proc/${entry}/exe`).replace(/ \(deleted\)$/, '') !== binary) continue;
      if (readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0').includes(wanted)) found.push(Number(entry));
    } catch {
      // Ended meanwhile, or another user's.
    }
  }
  return found;
}
