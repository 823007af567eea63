import { loadOpener } from '../../shell/services';
import { isDesktopRuntime } from '../query-bridge';
import { pageNavigation } from '../steam/open-steam-link';

/**
 * The detail view's join: the system's handler inside the program, the page itself outside it or
 * when the handler fails. Unlike the card it keeps no operation-log entry.
 */
export async function openJoinLink(link: string): Promise<void> {
  if (!isDesktopRuntime()) {
    pageNavigation.assign(link);
    return;
  }
  try {
    const opener = await loadOpener();
    await opener.openUrl(link);
  } catch (error) {
    console.error('Failed to open Steam:', error);
    pageNavigation.assign(link);
  }
}
