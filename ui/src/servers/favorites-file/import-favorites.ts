// Reading favourites from a file the user picks with the page's own file chooser.

import { showToast } from '../../core/toast/toast-queue';
import { addressesFromImport } from './favorites-file';

export interface ImportTexts {
  importFavoritesRefused: string;
  importFavoritesRefusedDesc: string;
}

/** Takes the addresses; false when the merged favourites could not be saved, so nothing was taken. */
export type ImportFavorites = (addresses: string[]) => boolean;

const REFUSED_MS = 8000;

export const IMPORT_ACCEPT = '.json,.txt';

// The open chooser's input is held here: nothing else refers to it while the dialog is up, and
// a pick reaches no one if the engine collects the input before the user has chosen.
let openChooser: HTMLInputElement | null = null;

/** Opens the chooser; `onFile` runs only when a file was picked. */
export function chooseFile(accept: string, onFile: (file: File) => void): void {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = accept;
  input.addEventListener('change', () => {
    if (openChooser === input) openChooser = null;
    const file = input.files?.[0];
    if (file) onFile(file);
  });
  openChooser = input;
  input.click();
}

/**
 * Merges the file's usable addresses through `importFavorites`; a file without any changes
 * nothing. A file that cannot be read reaches the console only; an import refused because it
 * cannot be saved is told by a toast, as the list the user sees would otherwise be lost unsaid.
 */
export async function importFavoritesFrom(
  file: File,
  importFavorites: ImportFavorites,
  texts: ImportTexts,
): Promise<void> {
  let addresses: string[];
  try {
    addresses = addressesFromImport(await file.text());
  } catch (error) {
    console.error('[HomePage] Failed to import favorites', error);
    return;
  }
  if (addresses.length > 0 && !importFavorites(addresses)) {
    showToast(texts.importFavoritesRefused, texts.importFavoritesRefusedDesc, 'error', REFUSED_MS);
  }
}

export function importLocalFavorites(importFavorites: ImportFavorites, texts: ImportTexts): void {
  chooseFile(IMPORT_ACCEPT, (file) => void importFavoritesFrom(file, importFavorites, texts));
}
