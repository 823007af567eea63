import { describe, expect, it } from 'vitest';
import { readServerRecord } from '../records/server-record';
import { appReducer } from './app-reducer';
import { initialAppState, type AppAction, type AppState } from './app-state';

const base: AppState = {
  ...initialAppState,
  currentPage: 4,
  searchQuery: 'dust',
  selectedCategory: 'Surf',
  isLoading: true,
  favorites: ['a:1', 'b:2', 'c:3'],
};

describe('appReducer', () => {
  const servers = [readServerRecord({ name: 'x' })];
  it.each<[string, AppAction, Partial<AppState>]>([
    ['SET_LOADING', { type: 'SET_LOADING', payload: false }, { isLoading: false }],
    ['SET_ERROR', { type: 'SET_ERROR', payload: 'bad' }, { error: 'bad' }],
    [
      'SET_SERVERS clears loading',
      { type: 'SET_SERVERS', payload: { servers, total: 9, page: 2, totalPages: 5 } },
      { servers, totalServers: 9, currentPage: 2, totalPages: 5, isLoading: false },
    ],
    ['SET_CATEGORIES', { type: 'SET_CATEGORIES', payload: ['KZ'] }, { categories: ['KZ'] }],
    ['SET_STATS', { type: 'SET_STATS', payload: { total_players: 3 } }, { stats: { total_players: 3 } }],
    [
      'SET_SEARCH_QUERY resets the page',
      { type: 'SET_SEARCH_QUERY', payload: 'mirage' },
      { searchQuery: 'mirage', currentPage: 1, selectedCategory: 'Surf' },
    ],
    [
      'SET_REGION resets the page and the category',
      { type: 'SET_REGION', payload: 'cn' },
      { selectedRegion: 'cn', currentPage: 1, selectedCategory: null, searchQuery: 'dust' },
    ],
    [
      'SET_GAME_TYPE resets the page',
      { type: 'SET_GAME_TYPE', payload: 'csgo' },
      { selectedGameType: 'csgo', currentPage: 1 },
    ],
    [
      'SET_CATEGORY resets the page and the search',
      { type: 'SET_CATEGORY', payload: 'KZ' },
      { selectedCategory: 'KZ', currentPage: 1, searchQuery: '' },
    ],
    [
      'SET_CATEGORY null',
      { type: 'SET_CATEGORY', payload: null },
      { selectedCategory: null, searchQuery: '', currentPage: 1 },
    ],
    ['SET_API_URL', { type: 'SET_API_URL', payload: 'http://x' }, { apiBaseUrl: 'http://x' }],
    ['ADD_FAVORITE appends', { type: 'ADD_FAVORITE', payload: 'd:4' }, { favorites: ['a:1', 'b:2', 'c:3', 'd:4'] }],
    [
      'ADD_FAVORITE of a present address changes nothing',
      { type: 'ADD_FAVORITE', payload: 'b:2' },
      { favorites: ['a:1', 'b:2', 'c:3'] },
    ],
    ['REMOVE_FAVORITE', { type: 'REMOVE_FAVORITE', payload: 'b:2' }, { favorites: ['a:1', 'c:3'] }],
    [
      'SET_FAVORITES appends only new addresses, once each',
      { type: 'SET_FAVORITES', payload: ['c:3', 'e:5', 'a:1', 'e:5', 'f:6'] },
      { favorites: ['a:1', 'b:2', 'c:3', 'e:5', 'f:6'] },
    ],
    [
      'REORDER_FAVORITES swaps two entries',
      { type: 'REORDER_FAVORITES', payload: { from: 0, to: 2 } },
      { favorites: ['c:3', 'b:2', 'a:1'] },
    ],
    [
      'REORDER_FAVORITES outside the list changes nothing',
      { type: 'REORDER_FAVORITES', payload: { from: 0, to: 5 } },
      { favorites: ['a:1', 'b:2', 'c:3'] },
    ],
    [
      'REORDER_FAVORITES with a negative index changes nothing',
      { type: 'REORDER_FAVORITES', payload: { from: -1, to: 1 } },
      { favorites: ['a:1', 'b:2', 'c:3'] },
    ],
    ['SET_VIEW_MODE', { type: 'SET_VIEW_MODE', payload: 'list' }, { viewMode: 'list' }],
    ['SET_PER_PAGE resets the page', { type: 'SET_PER_PAGE', payload: 50 }, { perPage: 50, currentPage: 1 }],
  ])('%s', (_name, action, expected) => {
    const before = structuredClone(base);
    const next = appReducer(base, action);
    expect(next).toEqual({ ...base, ...expected });
    expect(base).toEqual(before);
  });

  it('returns the same state for an unknown action', () => {
    expect(appReducer(base, { type: 'NOPE' } as unknown as AppAction)).toBe(base);
  });
});
