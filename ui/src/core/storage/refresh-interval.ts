// The list auto refresh interval: seconds as decimal text, written by the settings page and read
// by the servers and favourites tabs.
import { decode, readStored, writeText } from './storage';

export const REFRESH_INTERVAL_KEY = 'autoRefreshInterval';
export const DEFAULT_REFRESH_INTERVAL = 60;

/** Seconds between automatic refreshes; 0 or less turns them off; 60 when none is stored. */
export function readRefreshInterval(): number {
  return readStored(REFRESH_INTERVAL_KEY, decode.integer, DEFAULT_REFRESH_INTERVAL);
}

export function storeRefreshInterval(value: number): void {
  writeText(REFRESH_INTERVAL_KEY, String(value), (error) => console.error('Failed to save refresh interval:', error));
}
