// Whether a manual forum login is remembered on this device; on unless the user turned it off.
import { flagText, readText, writeText } from '../core/storage';

export const REMEMBER_ME_KEY = 'tamel-remember-me';

export function loadRememberMe(): boolean {
  const stored = readText(REMEMBER_ME_KEY);
  return stored === null ? true : stored === 'true';
}

export function saveRememberMe(value: boolean): void {
  // A refused write leaves the choice for this run.
  writeText(REMEMBER_ME_KEY, flagText(value));
}
