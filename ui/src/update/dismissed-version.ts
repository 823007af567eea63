// The one version the user chose to skip; the automatic check stays silent about it.
import { SETTINGS } from '../core/settings/registry';
import { readSetting, writeSetting } from '../core/settings/setting';

export function getDismissedUpdateVersion(): string | null {
  return readSetting(SETTINGS.dismissedUpdateVersion);
}

export function dismissUpdateVersion(version: string): void {
  if (!writeSetting(SETTINGS.dismissedUpdateVersion, version))
    console.error('[Update] Failed to save dismissed version');
}

export function isUpdateDismissed(version: string): boolean {
  return getDismissedUpdateVersion() === version;
}
