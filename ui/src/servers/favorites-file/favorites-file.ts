// The exported favourites file: its name, its exact text, and the addresses an imported file gives.
//
//   const file = favoritesExportFile(['10.0.0.5:27015'], new Date());
//   // file.name: "tamel_favorites_2024-05-01.json", file.contents: the indented JSON text
//   const addresses = addressesFromImport(text);   // throws when the text is not JSON

import { parseServerAddress } from '../query-bridge';

/** Keys in the order the file lists them. */
export interface FavoritesExportFile {
  favorites: string[];
  exportedAt: string;
}

export interface ExportedFile {
  name: string;
  contents: string;
}

/** The proposed name carries the export's date in UTC. */
export function exportFileName(now: Date): string {
  return `tamel_favorites_${now.toISOString().slice(0, 10)}.json`;
}

export function favoritesExportFile(favorites: readonly string[], now: Date): ExportedFile {
  const file: FavoritesExportFile = { favorites: [...favorites], exportedAt: now.toISOString() };
  return { name: exportFileName(now), contents: JSON.stringify(file, null, 2) };
}

/**
 * The usable addresses of an imported file, each exactly as written: an exported file's
 * `favorites`, or a bare array. Throws when the text is not JSON.
 */
export function addressesFromImport(text: string): string[] {
  return candidatesOf(JSON.parse(text)).filter(
    (c): c is string => typeof c === 'string' && parseServerAddress(c) !== null,
  );
}

function candidatesOf(value: unknown): unknown[] {
  if (Array.isArray(value)) return value;
  if (value !== null && typeof value === 'object') {
    const favorites = (value as Record<string, unknown>).favorites;
    return Array.isArray(favorites) ? favorites : [];
  }
  return [];
}
