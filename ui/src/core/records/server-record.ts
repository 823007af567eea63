// A server as the site lists it, read with the same fallbacks everywhere.
import { asArray, asObject, readBool, readNumber, readText, type RawObject } from './read-fields';

export interface AlternateServer {
  ip: string;
  port: number | string;
  country_code: string;
  country_name: string;
  real_players: number;
  max_players: number;
}

/**
 * Set on a site record that came without any slot count, whose `max_players` therefore reads 0;
 * the auto-join dialog assumes a full server's slots for it instead.
 */
export const MAX_PLAYERS_ABSENT: unique symbol = Symbol('max_players absent');

export interface ServerRecord {
  name: string;
  ip: string;
  /** Empty when the record has none; 0 counts as none. */
  port: number | string;
  game: string;
  region: string;
  mode: string;
  players: number;
  max_players: number;
  bots: number;
  real_players: number;
  map_name: string;
  comments: string;
  display_address: string;
  mapnamecn: string;
  map_image_url?: string;
  category: string;
  priority: number;
  config_order: number;
  admin_sort_priority: number;
  submitter_uid: number;
  country_code: string;
  country_name: string;
  server_type: string;
  environment: string;
  vac: boolean;
  password: boolean;
  version: string;
  game_id: number;
  last_updated: string;
  Online: boolean;
  ID?: number | string;
  alternate_servers?: AlternateServer[];
  /** Keys the site sends beyond these (GameDesc, Category, ...) stay for the views that read them. */
  [key: string]: unknown;
  [MAX_PLAYERS_ABSENT]?: true;
}

function readPort(raw: RawObject): number | string {
  for (const key of ['port', 'Port']) {
    const value = raw[key];
    if (typeof value === 'number' && Number.isFinite(value) && value !== 0) return value;
    if (typeof value === 'string' && value !== '' && value !== '0') return value;
  }
  return '';
}

function readId(raw: RawObject): number | string | undefined {
  const id = raw.ID;
  return (typeof id === 'number' && Number.isFinite(id)) || (typeof id === 'string' && id !== '') ? id : undefined;
}

// Keys this reader owns; any other key of the site's record is carried over as it came.
const OWN_KEYS = new Set([
  'name',
  'ip',
  'port',
  'game',
  'region',
  'mode',
  'players',
  'max_players',
  'bots',
  'real_players',
  'map_name',
  'comments',
  'display_address',
  'mapnamecn',
  'map_image_url',
  'category',
  'priority',
  'config_order',
  'admin_sort_priority',
  'submitter_uid',
  'country_code',
  'country_name',
  'server_type',
  'environment',
  'vac',
  'password',
  'version',
  'game_id',
  'last_updated',
  'Online',
  'ID',
  'alternate_servers',
]);

export function readServerRecord(value: unknown): ServerRecord {
  const raw = asObject(value);
  const record: ServerRecord = {
    name: readText(raw, 'name', 'Name', 'Unknown Server'),
    ip: readText(raw, 'ip', 'Addr', ''),
    port: readPort(raw),
    game: readText(raw, 'game', null, ''),
    region: readText(raw, 'region', null, ''),
    mode: readText(raw, 'mode', null, ''),
    players: readNumber(raw, 'players', 'Players', 0),
    max_players: readNumber(raw, 'max_players', 'MaxPlayers', 0),
    bots: readNumber(raw, 'bots', 'Bots', 0),
    real_players: readNumber(raw, 'real_players', null, 0),
    map_name: readText(raw, 'map_name', 'Map', 'Unknown'),
    comments: readText(raw, 'comments', null, ''),
    display_address: readText(raw, 'display_address', null, ''),
    mapnamecn: readText(raw, 'mapnamecn', null, ''),
    category: readText(raw, 'category', null, ''),
    priority: readNumber(raw, 'priority', null, 0),
    config_order: readNumber(raw, 'config_order', null, 0),
    admin_sort_priority: readNumber(raw, 'admin_sort_priority', null, 0),
    submitter_uid: readNumber(raw, 'submitter_uid', null, 0),
    country_code: readText(raw, 'country_code', 'CountryCode', ''),
    country_name: readText(raw, 'country_name', 'Country', ''),
    server_type: readText(raw, 'server_type', null, ''),
    environment: readText(raw, 'environment', null, ''),
    vac: readBool(raw, 'vac', 'VAC', false),
    password: readBool(raw, 'password', null, false),
    version: readText(raw, 'version', 'Version', ''),
    game_id: readNumber(raw, 'game_id', 'GameID', 0),
    last_updated: readText(raw, 'last_updated', null, ''),
    Online: readBool(raw, 'Online', null, false),
  };
  if ((raw.max_players ?? raw.MaxPlayers ?? null) === null) record[MAX_PLAYERS_ABSENT] = true;
  const imageUrl = readText(raw, 'map_image_url', null, '');
  if (imageUrl) record.map_image_url = imageUrl;
  const id = readId(raw);
  if (id !== undefined) record.ID = id;
  if (Array.isArray(raw.alternate_servers)) {
    record.alternate_servers = raw.alternate_servers.map((entry) => asObject(entry) as unknown as AlternateServer);
  }
  for (const key of Object.keys(raw)) {
    // Assigning "__proto__" would hand the record a prototype chosen by the site.
    if (!OWN_KEYS.has(key) && key !== '__proto__') record[key] = raw[key];
  }
  return record;
}

/** Entries that are not objects are no servers and are left out. */
export function readServerRecords(value: unknown): ServerRecord[] {
  const list = asArray(value);
  const out: ServerRecord[] = [];
  for (const entry of list) {
    if (entry !== null && typeof entry === 'object' && !Array.isArray(entry)) out.push(readServerRecord(entry));
  }
  return out;
}
