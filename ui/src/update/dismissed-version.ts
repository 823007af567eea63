// The one version the user chose to skip; the automatic check stays silent about it.
import { readText, writeText } from '../core/storage';

export const DISMISSED_VERSION_KEY = 'tamel-dismissed-update-version';

export function getDismissedUpdateVersion(): string | null {
  return readText(DISMISSED_VERSION_KEY);
}

export function dismissUpdateVersion(version: string): void {
  writeText(DISMISSED_VERSION_KEY, version, () => console.error('[Update] Failed to save dismissed version'));
}

export function isUpdateDismissed(version: string): boolean {
  return getDismissedUpdateVersion() === version;
}
