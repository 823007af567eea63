// Hands a Steam join link to the system inside the desktop program, else follows it in the page,
// and in the page too when the system's handler refuses it. Unlike the card's join it keeps no
// operation-log entry.
import { loadOpener } from '../../shell/services';
import { isDesktopRuntime } from '../query-bridge';
import { pageNavigation } from './open-steam-link';

export async function openJoinLink(link: string, onRefused?: (error: unknown) => void): Promise<void> {
  if (!isDesktopRuntime()) {
    pageNavigation.assign(link);
    return;
  }
  try {
    const opener = await loadOpener();
    await opener.openUrl(link);
  } catch (error) {
    onRefused?.(error);
    pageNavigation.assign(link);
  }
}
