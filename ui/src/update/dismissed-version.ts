// The one version the user chose to skip; the automatic check stays silent about it.

export const DISMISSED_VERSION_KEY = 'tamel-dismissed-update-version';

export function getDismissedUpdateVersion(): string | null {
  try {
    return localStorage.getItem(DISMISSED_VERSION_KEY);
  } catch {
    return null;
  }
}

export function dismissUpdateVersion(version: string): void {
  try {
    localStorage.setItem(DISMISSED_VERSION_KEY, version);
  } catch {
    console.error('[Update] Failed to save dismissed version');
  }
}

export function isUpdateDismissed(version: string): boolean {
  return getDismissedUpdateVersion() === version;
}
