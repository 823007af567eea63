// Opens the manifest's download link: with the system's handler, else in a new window of the page.
import { loadOpener } from '../shell/services';

/** Only web addresses: the link comes from the update host and must never name a script or a program. */
export function isWebAddress(url: string): boolean {
  try {
    const parsed = new URL(url);
    return (parsed.protocol === 'https:' || parsed.protocol === 'http:') && parsed.hostname !== '';
  } catch {
    return false;
  }
}

export async function openUpdateUrl(url: string): Promise<void> {
  if (!isWebAddress(url)) throw new Error('The download link is not an http or https address');
  try {
    const opener = await loadOpener();
    await opener.openUrl(url);
  } catch (error) {
    console.error('[Update] Failed to open download link with the system handler:', error);
    const opened = window.open(url, '_blank');
    if (!opened) throw new Error('The page could not open a window for the download link', { cause: error });
    // The download page gets no handle back on this one.
    opened.opener = null;
  }
}
