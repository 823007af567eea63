// How the favourites tab lays its list out, kept in local storage.

export type FavoritesViewMode = 'card' | 'list';

export const FAVORITES_PAGE_SIZES = [12, 24, 48] as const;
export const DEFAULT_REFRESH_INTERVAL = 60;

const PER_PAGE_KEY = 'favoritesPerPage';
const VIEW_MODE_KEY = 'favoritesViewMode';
const REFRESH_INTERVAL_KEY = 'autoRefreshInterval';

function read(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // The choice holds for this visit.
  }
}

/** A stored size of no use for paging (not a positive whole number) counts as none. */
export function readPerPage(): number {
  const stored = read(PER_PAGE_KEY);
  const value = stored === null ? NaN : parseInt(stored, 10);
  return Number.isInteger(value) && value > 0 ? value : FAVORITES_PAGE_SIZES[0];
}

export function savePerPage(value: number): void {
  write(PER_PAGE_KEY, String(value));
}

export function readViewMode(): FavoritesViewMode {
  return read(VIEW_MODE_KEY) === 'list' ? 'list' : 'card';
}

export function saveViewMode(mode: FavoritesViewMode): void {
  write(VIEW_MODE_KEY, mode);
}

/** Seconds between automatic loads, written by the settings page; 0 or less turns them off. */
export function readRefreshInterval(): number {
  const stored = read(REFRESH_INTERVAL_KEY);
  if (stored === null) return DEFAULT_REFRESH_INTERVAL;
  const value = parseInt(stored, 10);
  return Number.isNaN(value) ? DEFAULT_REFRESH_INTERVAL : value;
}
