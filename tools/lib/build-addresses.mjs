// The site, forum and update addresses a build folder was made with: its addresses.json, which the
// build writes beside the program.
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

/** `{ site, forum, update }` of the build folder `build`; a clear error when it was never configured. */
export function buildAddresses(build) {
  const file = join(resolve(build), 'addresses.json');
  if (!existsSync(file)) throw new Error(`${file} is missing: configure the build folder again (make native, or make test)`);
  return JSON.parse(readFileSync(file, 'utf8'));
}
