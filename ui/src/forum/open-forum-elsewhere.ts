// The forum in the system's browser, or in this page itself where the program cannot hand it on.
import { loadOpener } from '../shell/services';
import { FORUM_URL } from './forum-address';

export async function openForumElsewhere(tag: string): Promise<void> {
  try {
    const opener = await loadOpener();
    await opener.openUrl(FORUM_URL);
    console.log(`${tag} Opened in the system browser:`, FORUM_URL);
  } catch (error) {
    console.error(`${tag} Failed to open the system browser:`, error);
    window.location.href = FORUM_URL;
  }
}
