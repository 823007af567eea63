// Saving the local favourites: through the save dialog and the native file write inside the
// desktop program, as a download in an ordinary browser. Reports only through toasts.

import { showToast } from '../../core/toast/toast-queue';
import { invokeCommand } from '../../shell/commands';
import { loadDialog } from '../../shell/services';
import { isDesktopRuntime } from '../query-bridge';
import { favoritesExportFile, type ExportedFile } from './favorites-file';

export interface ExportTexts {
  /** Also the save dialog's title. */
  exportFavorites: string;
  exportFavoritesSuccess: string;
}

const TOAST_MS = 5000;

export async function exportLocalFavorites(
  favorites: readonly string[],
  texts: ExportTexts,
  now = new Date(),
): Promise<void> {
  const file = favoritesExportFile(favorites, now);
  if (!isDesktopRuntime()) {
    downloadFile(file);
    showToast(texts.exportFavoritesSuccess + file.name, '', 'info', TOAST_MS, { titleTail: file.name });
    return;
  }
  try {
    const dialog = await loadDialog();
    const path = await dialog.save({
      defaultPath: file.name,
      filters: [{ name: 'JSON', extensions: ['json'] }],
      title: texts.exportFavorites,
    });
    if (!path) return;
    await invokeCommand('write_text_file', { path, contents: file.contents });
    // A long folder is cut, never the file's name.
    showToast(texts.exportFavoritesSuccess + path, '', 'info', TOAST_MS, {
      titleTail: path.slice(path.lastIndexOf('/') + 1),
    });
  } catch (error) {
    console.error('Export failed:', error);
    // A rejection of the native write is its own text, shown as it stands.
    showToast(String(error), '', 'error', TOAST_MS);
  }
}

function downloadFile(file: ExportedFile): void {
  const url = URL.createObjectURL(new Blob([file.contents], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = file.name;
  // Attached for the click: some browsers ignore a click on a link outside the document.
  document.body.appendChild(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(url);
}
