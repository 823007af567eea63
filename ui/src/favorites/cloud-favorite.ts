// One entry of the site account's favourites list, and the server record the views show for it.
import type { ServerRecord } from '../core/records/server-record';

/** Read leniently: every field as the site sent it. */
export type CloudFavorite = Record<string, unknown>;

const isMissing = (value: unknown) => value === undefined || value === null;
// "or": a missing, null, empty or zero value falls through.
const isBlank = (value: unknown) => isMissing(value) || value === '' || value === 0;

function or(...values: unknown[]): unknown {
  return values.find((value) => !isBlank(value));
}

function otherwise(...values: unknown[]): unknown {
  return values.find((value) => !isMissing(value));
}

function text(value: unknown): string {
  if (typeof value === 'string') return value;
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
}

function count(value: unknown): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value);
    return Number.isFinite(n) ? n : 0;
  }
  return 0;
}

function flag(value: unknown): boolean {
  if (typeof value === 'boolean') return value;
  if (typeof value === 'number') return value !== 0;
  return value === 'true';
}

function port(value: unknown): number | string {
  return typeof value === 'number' || typeof value === 'string' ? value : '';
}

export function favoriteName(f: CloudFavorite): string {
  return text(or(f.current_name, f.server_name));
}

/** The key of an entry, and the address its search matches. */
export function favoriteKey(f: CloudFavorite): string {
  return `${text(f.server_ip)}:${text(f.server_port)}`;
}

export function cloudFavoriteToServer(f: CloudFavorite): ServerRecord {
  const record: ServerRecord = {
    name: favoriteName(f),
    ip: text(f.server_ip),
    port: port(f.server_port),
    game: text(or(f.game)),
    region: '',
    mode: '',
    players: count(otherwise(f.players, f.current_players)),
    max_players: count(f.max_players),
    bots: count(f.bots),
    real_players: count(otherwise(f.real_players, f.players, f.current_players)),
    map_name: text(or(f.map_name)),
    comments: '',
    display_address: text(f.server_ip),
    mapnamecn: '',
    category: text(or(f.category)),
    priority: count(f.priority),
    config_order: 0,
    admin_sort_priority: 0,
    submitter_uid: 0,
    country_code: text(or(f.country_code)),
    country_name: text(or(f.country_name)),
    server_type: '',
    environment: '',
    vac: false,
    password: false,
    version: '',
    game_id: 0,
    last_updated: text(or(f.last_updated)),
    Online: flag(otherwise(f.online, f.is_online)),
  };
  if (typeof f.map_image_url === 'string') record.map_image_url = f.map_image_url;
  return record;
}

/** The site's list as the page keeps it: entries that are no objects cannot be shown or sorted. */
export function readFavorites(list: readonly unknown[]): CloudFavorite[] {
  return list.filter(
    (entry): entry is CloudFavorite => entry !== null && typeof entry === 'object' && !Array.isArray(entry),
  );
}

/** Blanks alone match everything; otherwise the text as typed, ignoring case. */
export function filterFavorites(list: readonly CloudFavorite[], search: string): CloudFavorite[] {
  if (search.trim() === '') return [...list];
  const needle = search.toLowerCase();
  return list.filter((f) =>
    [favoriteName(f), favoriteKey(f), text(f.map_name), text(f.category)].some((field) =>
      field.toLowerCase().includes(needle),
    ),
  );
}
