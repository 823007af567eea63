import { describe, expect, it } from 'vitest';
import {
  isNamedPlayer,
  readCategories,
  readMapHistory,
  readPlayerCountPoints,
  readPlayersAnswer,
  readQueryStats,
  readRefreshAnswer,
  readServerListPage,
  readTotalPlayers,
} from './server-answers';

describe('list answers', () => {
  it.each<[string, unknown, 'total' | 'count', object]>([
    [
      'a search total comes from count',
      { servers: [{}], count: 42, total: 7, page: 2, total_pages: 3 },
      'count',
      { total: 42, page: 2, totalPages: 3 },
    ],
    [
      'a list total comes from total',
      { servers: [], count: 42, total: 7 },
      'total',
      { total: 7, page: 1, totalPages: 0 },
    ],
    ['a bare array is one page of everything', [{}, {}, {}], 'total', { total: 3, page: 1, totalPages: 1 }],
    ['nothing usable is an empty page', null, 'total', { servers: [], total: 0, page: 1, totalPages: 0 }],
    ['a missing servers list is empty', { total: 5 }, 'total', { servers: [], total: 5 }],
  ])('%s', (_name, answer, key, expected) => {
    expect(readServerListPage(answer, key)).toMatchObject(expected);
  });

  it('reads each server of the page', () => {
    expect(readServerListPage({ servers: [{ Name: 'A' }] }).servers[0].name).toBe('A');
  });

  it('reads categories and the site statistics', () => {
    expect(readCategories({ categories: ['Surf', 3, 'KZ'] })).toEqual(['Surf', 'KZ']);
    expect(readCategories({})).toEqual([]);
    expect(readTotalPlayers({ total_players: 812 })).toBe(812);
    expect(readTotalPlayers(null)).toBe(0);
  });
});

describe('players answer', () => {
  it.each<[string, unknown, object]>([
    [
      'null players are an empty list',
      { players: null, is_authenticated: true },
      { players: [], isAuthenticated: true },
    ],
    ['a bare array is the list', [{ Name: 'a' }], { players: [{ name: 'a', score: 0, duration: 0 }] }],
    ['absent keys stay absent', {}, {}],
  ])('%s', (_name, answer, expected) => {
    expect(readPlayersAnswer(answer)).toEqual(expected);
  });

  it("prefers the capitalised keys and keeps the site's formatted time", () => {
    const [p] = readPlayersAnswer([
      { Name: 'A', name: 'b', Score: 3, score: 9, duration: 61.5, DurationStr: '1m' },
    ]).players!;
    expect(p).toEqual({ name: 'A', score: 3, duration: 61.5, durationStr: '1m' });
  });

  it.each([
    ['', false],
    ['未知', false],
    ['Unknown', false],
    ['pixel', true],
  ])('name %j shown: %s', (name, shown) => {
    expect(isNamedPlayer({ name, score: 0, duration: 0 })).toBe(shown);
  });
});

describe('other server answers', () => {
  it('reads the refresh counts with their fallbacks', () => {
    expect(readRefreshAnswer({ success: true, server: { real_players: 3, players: 9, max_players: 10 } })).toEqual({
      success: true,
      players: 3,
      maxPlayers: 10,
    });
    expect(readRefreshAnswer({ server: { Players: 4, MaxPlayers: 12 } })).toEqual({
      success: false,
      players: 4,
      maxPlayers: 12,
    });
    expect(readRefreshAnswer({})).toEqual({ success: false, players: 0, maxPlayers: 64 });
  });

  it('reads player-count points in the order given', () => {
    expect(
      readPlayerCountPoints({
        stats: [
          { timestamp: 't1', players: 4 },
          { timestamp: 2, real_players: 3, players: 9, bots: 1 },
        ],
      }),
    ).toEqual([
      { timestamp: 't1', players: 4, bots: 0 },
      { timestamp: 2, players: 3, bots: 1 },
    ]);
  });

  it('reads map history with its defaults', () => {
    const answer = readMapHistory({
      history: [
        { map_name: 'a', started_at: '2026-01-01T00:00:00Z' },
        { map_name: 'b', timestamp: 1767225600, duration_seconds: 60 },
      ],
      sessions: [{ map_name: 'c', duration_secs: 100, avg_players: 3.5, player_history: [1, 2] }],
    });
    expect(answer.totalPages).toBe(1);
    expect(answer.history).toEqual([
      { map_name: 'a', timestamp: '2026-01-01T00:00:00Z' },
      { map_name: 'b', timestamp: '1767225600', duration_seconds: 60 },
    ]);
    expect(answer.sessions[0]).toEqual({
      map_name: 'c',
      start_time: '',
      end_time: '',
      duration_secs: 100,
      avg_players: 3.5,
      player_history: [1, 2],
    });
  });

  it("reads the site's query statistics", () => {
    const stats = readQueryStats({
      success: true,
      records: [
        { timestamp: 5, success: false, error_message: 'timeout' },
        { success: true, a2s_data: { map: 'x' }, is_from_node: true, node_name: 'n1' },
      ],
      stats: [{ timestamp: 1, query_count: 2 }],
    });
    expect(stats.records).toEqual([
      { timestamp: 5, success: false, duration_ms: 0, is_from_node: false, node_name: '', error_message: 'timeout' },
      { timestamp: 0, success: true, duration_ms: 0, is_from_node: true, node_name: 'n1', a2s_data: { map: 'x' } },
    ]);
    expect(stats.stats).toEqual([{ timestamp: 1, query_count: 2, success_count: 0, avg_latency: 0, max_latency: 0 }]);
    expect(readQueryStats({ success: false, error: 'no data' })).toMatchObject({
      success: false,
      error: 'no data',
      records: [],
    });
  });
});
