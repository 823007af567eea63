// Whether a manual forum login is remembered on this device; on unless the user turned it off.

export const REMEMBER_ME_KEY = 'tamel-remember-me';

export function loadRememberMe(): boolean {
  try {
    const stored = localStorage.getItem(REMEMBER_ME_KEY);
    return stored === null ? true : stored === 'true';
  } catch {
    return true;
  }
}

export function saveRememberMe(value: boolean): void {
  try {
    localStorage.setItem(REMEMBER_ME_KEY, value ? 'true' : 'false');
  } catch {
    // The choice still holds for this run.
  }
}
