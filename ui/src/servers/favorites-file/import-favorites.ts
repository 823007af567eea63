// Reading favourites from a file the user picks with the page's own file chooser.

import { addressesFromImport } from './favorites-file';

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
 * nothing. Failures reach the console only, as the import shows no toast.
 */
export async function importFavoritesFrom(file: File, importFavorites: (addresses: string[]) => void): Promise<void> {
  try {
    const addresses = addressesFromImport(await file.text());
    if (addresses.length > 0) importFavorites(addresses);
  } catch (error) {
    console.error('[HomePage] Failed to import favorites', error);
  }
}

export function importLocalFavorites(importFavorites: (addresses: string[]) => void): void {
  chooseFile(IMPORT_ACCEPT, (file) => void importFavoritesFrom(file, importFavorites));
}
