import { describe, expect, it, vi } from 'vitest';
import { SITE_URL } from '../api/config';
import { PERSISTED_STATE_KEY, persistedDefaults, readPersistedState, writePersistedState } from './persisted-state';

const storageWith = (text: string | null) => ({
  getItem: (key: string) => (key === PERSISTED_STATE_KEY ? text : null),
});

describe('persisted app state', () => {
  it('writes exactly the six fields in their order and reads them back', () => {
    const saved: Record<string, string> = {};
    const state = {
      favorites: ['127.0.0.1:27015'],
      apiBaseUrl: 'http://127.0.0.1:8080',
      selectedRegion: 'cn',
      selectedGameType: 'all',
      viewMode: 'list',
      perPage: 50,
      servers: [],
      isLoading: true,
    };
    writePersistedState(state, {
      setItem: (k, v) => {
        saved[k] = v;
      },
    });
    expect(Object.keys(JSON.parse(saved[PERSISTED_STATE_KEY]))).toEqual([
      'favorites',
      'apiBaseUrl',
      'selectedRegion',
      'selectedGameType',
      'viewMode',
      'perPage',
    ]);
    const { servers: _s, isLoading: _l, ...six } = state;
    expect(readPersistedState(storageWith(saved[PERSISTED_STATE_KEY]))).toEqual(six);
  });

  it('takes nothing when the key is missing', () => {
    expect(readPersistedState(storageWith(null))).toBeNull();
  });

  it.each<[string, unknown, object]>([
    [
      'false values take their defaults',
      { favorites: [], apiBaseUrl: '', selectedRegion: '', selectedGameType: '', viewMode: '', perPage: 0 },
      {},
    ],
    ['missing keys take their defaults', {}, {}],
    [
      'wrong types take their defaults',
      { favorites: 'a:1', apiBaseUrl: 5, selectedRegion: ['cn'], selectedGameType: true, viewMode: {}, perPage: '50' },
      {},
    ],
    ['a page size that is no whole positive number takes the default', { perPage: -5 }, {}],
    ['a fractional page size takes the default', { perPage: 2.5 }, {}],
    [
      'favourites keep their texts only, once each',
      { favorites: ['a:1', 3, null, 'b:2', 'a:1'] },
      { favorites: ['a:1', 'b:2'] },
    ],
  ])('%s', (_name, stored, expected) => {
    expect(readPersistedState(storageWith(JSON.stringify(stored)))).toEqual({ ...persistedDefaults(), ...expected });
    expect(persistedDefaults().apiBaseUrl).toBe(SITE_URL);
  });

  it.each(['{not json', 'null', '[1,2]', '"text"', '7'])('ignores a damaged state %j with a console line', (text) => {
    const line = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(readPersistedState(storageWith(text))).toBeNull();
    expect(line).toHaveBeenCalledWith('Failed to load persisted state:', expect.anything());
  });

  it('survives storage that throws', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(
      readPersistedState({
        getItem: () => {
          throw new Error('denied');
        },
      }),
    ).toBeNull();
    expect(() =>
      writePersistedState(persistedDefaults(), {
        setItem: () => {
          throw new Error('full');
        },
      }),
    ).not.toThrow();
  });
});
