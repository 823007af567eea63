// The other answers of the site's server endpoints, as the page reads them.
import {
  asArray,
  asObject,
  optionalNumber,
  optionalText,
  readBool,
  readNumber,
  readText,
  type RawObject,
} from './read-fields';
import { readServerRecords, type ServerRecord } from './server-record';

export interface ServerListPage {
  servers: ServerRecord[];
  total: number;
  page: number;
  totalPages: number;
}

/**
 * The three list endpoints; the search endpoint carries its total under `count`.
 * A bare array is the whole list on one page.
 */
export function readServerListPage(answer: unknown, totalKey: 'total' | 'count' = 'total'): ServerListPage {
  if (Array.isArray(answer)) {
    const servers = readServerRecords(answer);
    return { servers, total: servers.length, page: 1, totalPages: 1 };
  }
  const raw = asObject(answer);
  return {
    servers: readServerRecords(raw.servers),
    total: readNumber(raw, totalKey, null, 0),
    page: readNumber(raw, 'page', null, 1),
    totalPages: readNumber(raw, 'total_pages', null, 0),
  };
}

export function readCategories(answer: unknown): string[] {
  return asArray(asObject(answer).categories).filter((c): c is string => typeof c === 'string');
}

export function readTotalPlayers(stats: unknown): number {
  return readNumber(asObject(stats), 'total_players', null, 0);
}

export interface ServerPlayer {
  name: string;
  score: number;
  duration: number;
  durationStr?: string;
}

export function readServerPlayer(value: unknown): ServerPlayer {
  const raw = asObject(value);
  const player: ServerPlayer = {
    name: readText(raw, 'Name', 'name', ''),
    score: readNumber(raw, 'Score', 'score', 0),
    duration: readNumber(raw, 'Duration', 'duration', 0),
  };
  const formatted = optionalText(raw, 'DurationStr');
  if (formatted !== undefined) player.durationStr = formatted;
  return player;
}

/** Placeholder names the site gives players it cannot name. */
export function isNamedPlayer(player: ServerPlayer): boolean {
  return player.name !== '' && player.name !== '未知' && player.name !== 'Unknown';
}

/** Keys absent from the answer stay undefined, so the caller keeps what it had. */
export interface PlayersAnswer {
  players?: ServerPlayer[];
  isAuthenticated?: boolean;
}

export function readPlayersAnswer(answer: unknown): PlayersAnswer {
  if (Array.isArray(answer)) return { players: answer.map(readServerPlayer) };
  const raw = asObject(answer);
  const out: PlayersAnswer = {};
  if ('players' in raw) out.players = asArray(raw.players).map(readServerPlayer);
  if ('is_authenticated' in raw) out.isAuthenticated = readBool(raw, 'is_authenticated', null, false);
  return out;
}

export interface ServerRefresh {
  success: boolean;
  players: number;
  maxPlayers: number;
}

export function readRefreshAnswer(answer: unknown): ServerRefresh {
  const raw = asObject(answer);
  const server = asObject(raw.server);
  return {
    success: readBool(raw, 'success', null, false),
    players:
      server.real_players != null
        ? readNumber(server, 'real_players', null, 0)
        : readNumber(server, 'players', 'Players', 0),
    maxPlayers: readNumber(server, 'max_players', 'MaxPlayers', 64),
  };
}

export interface PlayerCountPoint {
  timestamp: string | number;
  players: number;
  bots: number;
}

export function readPlayerCountPoints(answer: unknown): PlayerCountPoint[] {
  return asArray(asObject(answer).stats).map((entry) => {
    const raw = asObject(entry);
    const ts = raw.timestamp;
    return {
      timestamp: typeof ts === 'number' || typeof ts === 'string' ? ts : '',
      players: readNumber(raw, 'real_players', 'players', 0),
      bots: readNumber(raw, 'bots', null, 0),
    };
  });
}

export interface MapHistoryEntry {
  map_name: string;
  timestamp: string;
  duration_seconds?: number;
}

export interface MapSession {
  map_name: string;
  start_time: string;
  end_time: string;
  duration_secs: number;
  avg_players?: number;
  player_history: number[];
  bot_history?: number[];
}

export interface MapHistoryAnswer {
  history: MapHistoryEntry[];
  sessions: MapSession[];
  totalPages: number;
}

const numbers = (value: unknown) => asArray(value).map((n) => (typeof n === 'number' ? n : Number(n) || 0));

function readHistoryEntry(raw: RawObject): MapHistoryEntry {
  const entry: MapHistoryEntry = {
    map_name: readText(raw, 'map_name', null, ''),
    timestamp: readText(raw, 'timestamp', 'started_at', ''),
  };
  const duration = optionalNumber(raw, 'duration_seconds');
  if (duration !== undefined) entry.duration_seconds = duration;
  return entry;
}

function readSession(raw: RawObject): MapSession {
  const session: MapSession = {
    map_name: readText(raw, 'map_name', null, ''),
    start_time: readText(raw, 'start_time', null, ''),
    end_time: readText(raw, 'end_time', null, ''),
    duration_secs: readNumber(raw, 'duration_secs', null, 0),
    player_history: numbers(raw.player_history),
  };
  const avg = optionalNumber(raw, 'avg_players');
  if (avg !== undefined) session.avg_players = avg;
  if (Array.isArray(raw.bot_history)) session.bot_history = numbers(raw.bot_history);
  return session;
}

export function readMapHistory(answer: unknown): MapHistoryAnswer {
  const raw = asObject(answer);
  return {
    history: asArray(raw.history).map((e) => readHistoryEntry(asObject(e))),
    sessions: asArray(raw.sessions).map((e) => readSession(asObject(e))),
    totalPages: readNumber(raw, 'total_pages', null, 1),
  };
}

export interface QueryRecord {
  timestamp: number;
  success: boolean;
  duration_ms: number;
  is_from_node: boolean;
  node_name: string;
  error_message?: string;
  a2s_data?: unknown;
}

export interface QueryStatsPoint {
  timestamp: number;
  query_count: number;
  success_count: number;
  avg_latency: number;
  max_latency: number;
}

export interface QueryStatsAnswer {
  success: boolean;
  error: string;
  records: QueryRecord[];
  stats: QueryStatsPoint[];
}

export function readQueryStats(answer: unknown): QueryStatsAnswer {
  const raw = asObject(answer);
  return {
    success: readBool(raw, 'success', null, false),
    error: readText(raw, 'error', null, ''),
    records: asArray(raw.records).map((entry) => {
      const r = asObject(entry);
      const record: QueryRecord = {
        timestamp: readNumber(r, 'timestamp', null, 0),
        success: readBool(r, 'success', null, false),
        duration_ms: readNumber(r, 'duration_ms', null, 0),
        is_from_node: readBool(r, 'is_from_node', null, false),
        node_name: readText(r, 'node_name', null, ''),
      };
      const message = optionalText(r, 'error_message');
      if (message !== undefined) record.error_message = message;
      if (r.a2s_data !== undefined && r.a2s_data !== null) record.a2s_data = r.a2s_data;
      return record;
    }),
    stats: asArray(raw.stats).map((entry) => {
      const p = asObject(entry);
      return {
        timestamp: readNumber(p, 'timestamp', null, 0),
        query_count: readNumber(p, 'query_count', null, 0),
        success_count: readNumber(p, 'success_count', null, 0),
        avg_latency: readNumber(p, 'avg_latency', null, 0),
        max_latency: readNumber(p, 'max_latency', null, 0),
      };
    }),
  };
}
