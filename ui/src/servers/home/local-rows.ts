// The rows of the local favourites: built from the stored addresses and the live answers,
// then filtered, searched, paged and counted by game.
import type { ServerAddress, ServerInfo } from '../query-bridge';
import { parseServerAddress } from '../query-bridge';
import { readServerRecord, type ServerRecord } from '../../core/records/server-record';
import { isServerOnline } from '../../core/records/server-derived';

export const rowKey = (ip: string, port: string | number) => `${ip}:${port}`;

export interface ParsedFavorite extends ServerAddress {
  /** The stored text, as written. */
  text: string;
}

/** Texts that do not parse are left out, silently. */
export function parseFavorites(favorites: readonly string[]): ParsedFavorite[] {
  const out: ParsedFavorite[] = [];
  for (const text of favorites) {
    const address = parseServerAddress(text);
    if (address) out.push({ ...address, text });
  }
  return out;
}

/** A favourite that has not answered (yet). */
export function placeholderRow({ ip, port }: ServerAddress, now = new Date()): ServerRecord {
  // A record the page builds itself holds every key: its 0 slots are a present 0.
  const record = readServerRecord({ max_players: 0 });
  return {
    ...record,
    name: '',
    map_name: '',
    ip,
    port,
    display_address: ip,
    last_updated: now.toISOString(),
    Online: false,
  };
}

export function liveRow(info: ServerInfo, { ip, port }: ServerAddress, now = new Date()): ServerRecord {
  return {
    ...placeholderRow({ ip, port }, now),
    name: info.name,
    game: info.game,
    players: info.players,
    max_players: info.max_players,
    bots: info.bots,
    real_players: info.real_players,
    map_name: info.map_name,
    server_type: info.server_type,
    environment: info.environment,
    vac: info.vac,
    password: info.password,
    version: info.version,
    Online: true,
  };
}

export interface LocalFilter {
  showOffline: boolean;
  game: string;
  search: string;
}

export function filterLocalRows(
  rows: readonly ServerRecord[],
  { showOffline, game, search }: LocalFilter,
): ServerRecord[] {
  const needle = search.trim() === '' ? '' : search.toLowerCase();
  return rows.filter((row) => {
    if (!showOffline && !isServerOnline(row)) return false;
    if (game && row.game.trim() !== game) return false;
    if (!needle) return true;
    return [row.name, rowKey(row.ip, row.port), row.map_name, row.game].some((field) =>
      String(field ?? '')
        .toLowerCase()
        .includes(needle),
    );
  });
}

export function localPageCount(shown: number, perPage: number): number {
  return Math.max(1, Math.ceil(shown / perPage));
}

export function localPage<T>(rows: readonly T[], page: number, perPage: number): T[] {
  const start = (page - 1) * perPage;
  return rows.slice(start, start + perPage);
}

export interface GameChip {
  game: string;
  count: number;
}

/** Every row counts, shown or not; most common first, ties in order of first appearance. */
export function gameChips(rows: readonly ServerRecord[]): GameChip[] {
  const counts = new Map<string, number>();
  for (const row of rows) {
    const game = row.game.trim();
    if (game) counts.set(game, (counts.get(game) ?? 0) + 1);
  }
  // Map keeps insertion order and sort is stable, so equal counts stay in order of appearance.
  return [...counts].map(([game, count]) => ({ game, count })).sort((a, b) => b.count - a.count);
}

export const CHIP_LABEL_BYTES = 32;
const encoder = new TextEncoder();

export function shortenChipLabel(name: string): string {
  if (encoder.encode(name).length <= CHIP_LABEL_BYTES) return name;
  let rest = name;
  while (rest.length > 0 && encoder.encode(rest).length > CHIP_LABEL_BYTES) rest = rest.slice(0, -1);
  return `${rest}…`;
}

/** Position in the stored list of the first favourite that parses to this row's address. */
export function favoriteIndexOf(favorites: readonly string[], ip: string, port: string | number): number {
  return favorites.findIndex((text) => {
    const address = parseServerAddress(text);
    return address !== null && address.ip === ip && address.port === String(port);
  });
}

/** The same text for two lists that hold the same addresses, whatever their order. */
export function favoriteSetKey(favorites: readonly string[]): string {
  return JSON.stringify([...new Set(favorites)].sort());
}

export function sameFavoriteSet(a: readonly string[], b: readonly string[]): boolean {
  const left = new Set(a);
  const right = new Set(b);
  return left.size === right.size && [...left].every((text) => right.has(text));
}
