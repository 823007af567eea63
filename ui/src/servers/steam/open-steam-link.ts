// Hands a join link to the system. Inside the desktop program the opener service does it, so the
// page stays where it is; a plain browser takes the link itself.
import { logError } from '../../core/log/operation-log';
import { isDesktopRuntime } from '../query-bridge';
import { loadOpener } from '../../shell/services';

export type SteamLinkFallback = 'location' | 'window';

/** The page's own ways to follow a link; one place so tests can watch them. */
export const pageNavigation = {
  assign(url: string): void {
    window.location.href = url;
  },
  openWindow(url: string): void {
    window.open(url, '_blank');
  },
};

function followInPage(url: string, fallback: SteamLinkFallback): void {
  if (fallback === 'window') pageNavigation.openWindow(url);
  else pageNavigation.assign(url);
}

export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Never rejects: a failed opener is logged under `tag` and the page's own way takes over. */
export async function openSteamLink(url: string, tag: string, fallback: SteamLinkFallback = 'location'): Promise<void> {
  if (!isDesktopRuntime()) {
    followInPage(url, fallback);
    return;
  }
  try {
    const opener = await loadOpener();
    await opener.openUrl(url);
  } catch (error) {
    logError(tag, `Failed to open Steam: ${errorText(error)}`);
    console.error('Failed to open Steam:', error);
    followInPage(url, fallback);
  }
}
