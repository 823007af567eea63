// What the auto-join dialog reads from the server it watches, each value with its fallbacks.
import { MAX_PLAYERS_ABSENT, type ServerRecord } from '../../core/records/server-record';

export const DEFAULT_MAX_PLAYERS = 64;

type Raw = Record<string, unknown>;

/** The first non-empty text. */
export function firstText(raw: Raw, ...keys: string[]): string {
  for (const key of keys) {
    const value = raw[key];
    if (value !== undefined && value !== null && value !== '') return String(value);
  }
  return '';
}

/** The first number present: a present 0 counts. */
export function firstNumber(raw: Raw, keys: string[], fallback: number): number {
  for (const key of keys) {
    const value = raw[key];
    if (value !== undefined && value !== null) {
      const n = Number(value);
      return Number.isFinite(n) ? n : fallback;
    }
  }
  return fallback;
}

export interface AutoJoinTarget {
  host: string;
  port: string;
  title: string;
  slots: number;
  players: number;
  joinHost: string;
  gameId: number | undefined;
  game: string;
  name: string;
}

/** The record's slots; a 0 the record reader filled in for a missing count is no count. */
function recordSlots(server: ServerRecord | Raw): number {
  const raw = server as Raw;
  if ((server as ServerRecord)[MAX_PLAYERS_ABSENT] && raw.max_players === 0) return DEFAULT_MAX_PLAYERS;
  return firstNumber(raw, ['max_players', 'MaxPlayers'], DEFAULT_MAX_PLAYERS);
}

export function autoJoinTarget(server: ServerRecord | Raw): AutoJoinTarget {
  const raw = server as Raw;
  const host = firstText(raw, 'ip', 'Addr');
  const shown = firstText(raw, 'display_address') || host;
  const colon = shown.indexOf(':');
  const gameId = firstNumber(raw, ['game_id', 'GameID'], NaN);
  return {
    host,
    port: firstText(raw, 'port', 'Port'),
    title: firstText(raw, 'name', 'Name') || 'Unknown Server',
    slots: recordSlots(server),
    players: firstNumber(raw, ['players', 'Players'], 0),
    joinHost: colon >= 0 ? shown.slice(0, colon) : shown,
    gameId: Number.isNaN(gameId) ? undefined : gameId,
    game: typeof raw.game === 'string' ? raw.game : '',
    name: typeof raw.name === 'string' ? raw.name : '',
  };
}

/** Players and slots from the site's refresh answer, or null when it gave none. */
export function refreshCounts(answer: unknown): { players: number; slots: number } | null {
  if (!answer || typeof answer !== 'object') return null;
  const { success, server } = answer as Raw;
  if (success !== true || !server || typeof server !== 'object') return null;
  const raw = server as Raw;
  return {
    players: firstNumber(raw, ['real_players', 'players', 'Players'], 0),
    slots: firstNumber(raw, ['max_players', 'MaxPlayers'], DEFAULT_MAX_PLAYERS),
  };
}
