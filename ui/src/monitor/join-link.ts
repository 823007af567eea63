// Hands a Steam join link to the system inside the desktop program, else follows it in the page,
// and in the page too when the system's handler refuses it.
import { loadOpener } from '../shell/services';
import { isDesktopRuntime } from '../servers';
import { pageNavigation } from '../servers';

export async function openMonitorJoinLink(link: string): Promise<void> {
  if (!isDesktopRuntime()) {
    pageNavigation.assign(link);
    return;
  }
  try {
    const opener = await loadOpener();
    await opener.openUrl(link);
  } catch {
    pageNavigation.assign(link);
  }
}
