// The six fields of the app state that outlive the page.
import { SITE_URL } from '../api/config';
import { readStoredText, writeStoredText, type StorageArea } from '../storage/storage';
import type { AppState } from './app-state';

export const PERSISTED_STATE_KEY = 'tamel-desktop-state';

export type PersistedAppState = Pick<
  AppState,
  'favorites' | 'apiBaseUrl' | 'selectedRegion' | 'selectedGameType' | 'viewMode' | 'perPage'
>;

export const persistedDefaults = (): PersistedAppState => ({
  favorites: [],
  apiBaseUrl: SITE_URL,
  selectedRegion: 'all',
  selectedGameType: 'cs2',
  viewMode: 'card',
  perPage: 20,
});

const text = (value: unknown, fallback: string) => (typeof value === 'string' && value ? value : fallback);

// A stored state written by another version or by hand must never break the page:
// each field of the wrong type takes its default.
function favoritesOf(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return [...new Set(value.filter((entry): entry is string => typeof entry === 'string'))];
}

/** The persisted fields with their defaults, or null when nothing usable is stored. */
export function readPersistedState(storage?: Pick<StorageArea, 'getItem'>): PersistedAppState | null {
  const raw = readStoredText(PERSISTED_STATE_KEY, storage);
  if (raw === null) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
    if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) throw new TypeError('not an object');
  } catch (error) {
    console.error('Failed to load persisted state:', error);
    return null;
  }
  const stored = parsed as Record<string, unknown>;
  const defaults = persistedDefaults();
  const perPage = stored.perPage;
  return {
    favorites: favoritesOf(stored.favorites),
    apiBaseUrl: text(stored.apiBaseUrl, defaults.apiBaseUrl),
    selectedRegion: text(stored.selectedRegion, defaults.selectedRegion),
    selectedGameType: text(stored.selectedGameType, defaults.selectedGameType),
    viewMode: text(stored.viewMode, defaults.viewMode),
    perPage: typeof perPage === 'number' && Number.isInteger(perPage) && perPage > 0 ? perPage : defaults.perPage,
  };
}

export function persistedFields(state: PersistedAppState): PersistedAppState {
  const { favorites, apiBaseUrl, selectedRegion, selectedGameType, viewMode, perPage } = state;
  return { favorites, apiBaseUrl, selectedRegion, selectedGameType, viewMode, perPage };
}

/** Tells whether the state was stored; storage that is full or unavailable refuses it. */
export function writePersistedState(state: PersistedAppState, storage?: Pick<StorageArea, 'setItem'>): boolean {
  return writeStoredText(
    PERSISTED_STATE_KEY,
    JSON.stringify(persistedFields(state)),
    (error) => console.error('Failed to save persisted state:', error),
    storage,
  );
}
