// Hands an address to the system's browser; where the program cannot (or the page runs in a
// plain browser), a new browser window opens instead.
import { loadOpener } from '../shell/services';

export async function openExternally(url: string): Promise<void> {
  try {
    const opener = await loadOpener();
    await opener.openUrl(url);
  } catch {
    window.open(url, '_blank');
  }
}
