// How the favourites tab lays its list out, kept in local storage.
import { decode, readStored, writeText } from '../core/storage';

export { DEFAULT_REFRESH_INTERVAL, readRefreshInterval } from '../core/storage';

export type FavoritesViewMode = 'card' | 'list';

export const FAVORITES_PAGE_SIZES = [12, 24, 48] as const;

const PER_PAGE_KEY = 'favoritesPerPage';
const VIEW_MODE_KEY = 'favoritesViewMode';

// A refused write leaves the choice for this visit.
const write = (key: string, value: string) => void writeText(key, value);

/** A stored size of no use for paging (not a positive whole number) counts as none. */
export function readPerPage(): number {
  const value = readStored(PER_PAGE_KEY, decode.integer, 0);
  return value > 0 ? value : FAVORITES_PAGE_SIZES[0];
}

export function savePerPage(value: number): void {
  write(PER_PAGE_KEY, String(value));
}

export function readViewMode(): FavoritesViewMode {
  return readStored(VIEW_MODE_KEY, decode.oneOf(['card', 'list'] as const), 'card');
}

export function saveViewMode(mode: FavoritesViewMode): void {
  write(VIEW_MODE_KEY, mode);
}
