import { describe, expect, it } from 'vitest';
import { failedQueryResult, type ServerInfo } from '../query-bridge';
import type { ServerRecord } from '../../core/records/server-record';
import {
  favoriteIndexOf,
  filterLocalRows,
  gameChips,
  liveRow,
  localPage,
  localPageCount,
  parseFavorites,
  placeholderRow,
  sameFavoriteSet,
  shortenChipLabel,
} from './local-rows';

function live(ip: string, name: string, game: string, map = 'de_dust2'): ServerRecord {
  const info: ServerInfo = {
    ...failedQueryResult(ip, '27015', ''),
    success: true,
    error: null,
    name,
    game,
    map_name: map,
    players: 3,
    max_players: 10,
  };
  return liveRow(info, { ip, port: '27015' });
}

describe('local rows', () => {
  it('skips favourites that do not parse and keeps the stored order', () => {
    expect(
      parseFavorites(['10.0.0.1:27015', '1.2.3.4:5:6', 'bad host:1', 'play.example.org:27016']).map((f) => f.text),
    ).toEqual(['10.0.0.1:27015', 'play.example.org:27016']);
  });

  it('builds an offline placeholder and an online live row', () => {
    const now = new Date('2026-01-02T03:04:05Z');
    const placeholder = placeholderRow({ ip: '10.0.0.1', port: '27015' }, now);
    expect(placeholder).toMatchObject({
      ip: '10.0.0.1',
      port: '27015',
      display_address: '10.0.0.1',
      name: '',
      game: '',
      map_name: '',
      players: 0,
      max_players: 0,
      Online: false,
      vac: false,
      password: false,
      last_updated: '2026-01-02T03:04:05.000Z',
    });
    const row = live('10.0.0.1', 'Dust', 'Counter-Strike 2');
    expect(row).toMatchObject({ name: 'Dust', Online: true, players: 3, max_players: 10, display_address: '10.0.0.1' });
  });
});

describe('filterLocalRows', () => {
  const rows = [
    live('10.0.0.1', 'Dust Only', 'Counter-Strike 2'),
    live('10.0.0.2', 'Surf Paradise', 'Counter-Strike 2', 'surf_mesa'),
    live('10.0.0.3', 'Old School', ' Counter-Strike: Global Offensive '),
    placeholderRow({ ip: '10.0.0.4', port: '27015' }),
  ];
  const names = (list: ServerRecord[]) => list.map((r) => r.name || r.ip);

  it.each([
    [
      'online only by default',
      { showOffline: false, game: '', search: '' },
      ['Dust Only', 'Surf Paradise', 'Old School'],
    ],
    [
      'offline too',
      { showOffline: true, game: '', search: '' },
      ['Dust Only', 'Surf Paradise', 'Old School', '10.0.0.4'],
    ],
    [
      'a game by its trimmed name',
      { showOffline: true, game: 'Counter-Strike: Global Offensive', search: '' },
      ['Old School'],
    ],
    ['search in the name, any case', { showOffline: false, game: '', search: 'PARADISE' }, ['Surf Paradise']],
    ['search in the map', { showOffline: false, game: '', search: 'mesa' }, ['Surf Paradise']],
    ['search in the address', { showOffline: true, game: '', search: '10.0.0.4:27015' }, ['10.0.0.4']],
    ['search in the game', { showOffline: false, game: '', search: 'global' }, ['Old School']],
    [
      'a blank search keeps all',
      { showOffline: false, game: '', search: '   ' },
      ['Dust Only', 'Surf Paradise', 'Old School'],
    ],
    ['the search is not trimmed', { showOffline: false, game: '', search: ' dust' }, []],
    ['game and search together', { showOffline: false, game: 'Counter-Strike 2', search: 'old' }, []],
  ])('%s', (_case, filter, expected) => {
    expect(names(filterLocalRows(rows, filter))).toEqual(expected);
  });

  it.each([
    [0, 20, 1],
    [20, 20, 1],
    [21, 20, 2],
    [101, 50, 3],
  ])('%i rows at %i a page give %i pages', (shown, perPage, pages) => {
    expect(localPageCount(shown, perPage)).toBe(pages);
  });

  it('cuts a page out of the shown rows', () => {
    expect(localPage([1, 2, 3, 4, 5], 2, 2)).toEqual([3, 4]);
    expect(localPage([1, 2, 3, 4, 5], 3, 2)).toEqual([5]);
  });
});

describe('game chips', () => {
  it('counts every row by trimmed game, most first, ties in order of appearance', () => {
    const rows = [
      live('10.0.0.1', 'a', 'Team Fortress 2'),
      live('10.0.0.2', 'b', 'Counter-Strike 2'),
      live('10.0.0.3', 'c', ' Counter-Strike 2'),
      live('10.0.0.4', 'd', 'Counter-Strike 2 '),
      live('10.0.0.5', 'e', 'Rust'),
      placeholderRow({ ip: '10.0.0.6', port: '1' }),
    ];
    expect(gameChips(rows)).toEqual([
      { game: 'Counter-Strike 2', count: 3 },
      { game: 'Team Fortress 2', count: 1 },
      { game: 'Rust', count: 1 },
    ]);
  });

  it.each([
    ['Counter-Strike 2', 'Counter-Strike 2'],
    ['a'.repeat(32), 'a'.repeat(32)],
    ['a'.repeat(33), `${'a'.repeat(32)}…`],
    // Three bytes each: ten fit in 32.
    ['反恐精英全球攻势服务器列表', '反恐精英全球攻势服务…'],
  ])('shortens %j to %j', (name, label) => {
    expect(shortenChipLabel(name)).toBe(label);
  });
});

describe('favourite positions', () => {
  it('finds the first stored text that parses to the address', () => {
    expect(favoriteIndexOf(['bad', ' 10.0.0.1 : 27015 ', '10.0.0.1:27015'], '10.0.0.1', '27015')).toBe(1);
    expect(favoriteIndexOf(['10.0.0.1:27015'], '10.0.0.2', '27015')).toBe(-1);
  });

  it('treats a reordering as the same set', () => {
    expect(sameFavoriteSet(['a', 'b'], ['b', 'a'])).toBe(true);
    expect(sameFavoriteSet(['a', 'b'], ['a', 'c'])).toBe(false);
    expect(sameFavoriteSet(['a'], ['a', 'b'])).toBe(false);
  });
});
