// Reading favourites from a file the user picks with the page's own file chooser.

import { addressesFromImport } from './favorites-file';

export const IMPORT_ACCEPT = '.json,.txt';

/** Opens the chooser; `onFile` runs only when a file was picked. */
export function chooseFile(accept: string, onFile: (file: File) => void): void {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = accept;
  input.addEventListener('change', () => {
    const file = input.files?.[0];
    if (file) onFile(file);
  });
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
