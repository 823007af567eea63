// Deterministic records of the sample site: the same options always give the same servers.

const CATEGORIES = ['Competitive', 'Casual', 'Deathmatch', 'Surf', 'Zombie Escape', 'Jailbreak', 'Retake', 'KZ', 'Bhop', 'AWP'];
const MAPS = {
  Competitive: ['de_dust2', 'de_mirage', 'de_inferno', 'de_nuke', 'de_ancient', 'de_anubis'],
  Casual: ['de_dust2', 'cs_office', 'de_vertigo', 'cs_italy'],
  Deathmatch: ['de_mirage', 'aim_map', 'de_dust2'],
  Surf: ['surf_mesa', 'surf_kitsune', 'surf_utopia_njv'],
  'Zombie Escape': ['ze_fapescape', 'ze_mist', 'ze_pirates_port_royal'],
  Jailbreak: ['jb_summer_jail', 'jb_clouds'],
  Retake: ['de_mirage', 'de_inferno', 'de_overpass'],
  KZ: ['kz_grotto', 'kz_cascade', 'kz_checkmate'],
  Bhop: ['bhop_arcane', 'bhop_eazy'],
  AWP: ['awp_lego_2', 'awp_india'],
};
const TAGS = { cn: ['[CN]', '[华东]', '[华南]', '[HK]'], global: ['[EU]', '[NA]', '[SEA]', '[RU]', '[BR]'] };
const COUNTRIES = {
  cn: [['CN', 'China'], ['HK', 'Hong Kong']],
  global: [['DE', 'Germany'], ['US', 'United States'], ['SG', 'Singapore'], ['RU', 'Russia'], ['BR', 'Brazil'], ['JP', 'Japan']],
};
const GAMES = {
  cs2: { game: 'Counter-Strike 2', game_id: 730 },
  csgo: { game: 'Counter-Strike: Global Offensive', game_id: 4465480 },
};
const WORDS = ['Nova', 'Frost', 'Titan', 'Echo', 'Vortex', 'Aurora', 'Raven', 'Ember', 'Pulse', 'Zenith', 'Atlas', 'Orbit'];
const PLAYER_NAMES = ['shadow', 'n0va', 'Kiwi', '小明', 'fragger', 'Mika', 'tornado', 'Ghost', 'pixel', 'Lynx', 'Bamboo', 'zero', 'Otter', 'Blaze', 'Juno'];

/** mulberry32: small, fast and good enough for sample data. */
export function randomFrom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pick = (rand, list) => list[Math.floor(rand() * list.length)];
const int = (rand, lo, hi) => lo + Math.floor(rand() * (hi - lo + 1));

function hashText(text) {
  let h = 2166136261;
  for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 16777619);
  return h >>> 0;
}

/**
 * @param {{ address?: string, fields?: object, index: number, rand: () => number, baseUrl: string, now: number }} p
 */
function makeServer({ address, fields, index, rand, baseUrl, now }) {
  const region = rand() < 0.45 ? 'cn' : 'global';
  const gameType = rand() < 0.8 ? 'cs2' : 'csgo';
  const category = pick(rand, CATEGORIES);
  const map = pick(rand, MAPS[category]);
  const [country_code, country_name] = pick(rand, COUNTRIES[region]);
  let ip;
  let port;
  if (address) {
    const colon = address.lastIndexOf(':');
    ip = address.slice(0, colon);
    port = Number(address.slice(colon + 1));
  } else {
    // Loopback hosts only: nothing outside this machine is ever named as a server.
    ip = `127.0.${1 + (index >> 8)}.${index & 255}`;
    port = 27015 + (index % 16);
  }
  const offline = !address && index % 17 === 5;
  const maxPlayers = offline ? 0 : pick(rand, [10, 12, 20, 24, 32, 40, 64]);
  const players = offline ? 0 : Math.min(maxPlayers + (index % 41 === 3 ? 1 : 0), Math.floor(maxPlayers * rand() * 1.05));
  const bots = offline ? 0 : Math.min(players, int(rand, 0, 3));
  const info = GAMES[gameType];
  const record = {
    name: `${pick(rand, TAGS[region])} ${pick(rand, WORDS)} ${category} #${index + 1}`,
    ip,
    port,
    game: offline ? '' : info.game,
    region,
    mode: category.toLowerCase(),
    players,
    max_players: maxPlayers,
    bots,
    real_players: players - bots,
    map_name: offline ? '' : map,
    comments: index % 9 === 0 ? 'Weekly events on Saturday. Be nice.' : '',
    display_address: index % 11 === 0 ? `${ip}:${port + 1}` : ip,
    mapnamecn: '',
    category,
    priority: index % 7,
    config_order: index,
    admin_sort_priority: index % 13 === 0 ? 10 : 0,
    submitter_uid: 1000 + (index % 50),
    country_code,
    country_name,
    server_type: 'dedicated',
    environment: index % 5 === 0 ? 'Windows' : 'Linux',
    vac: index % 3 !== 0,
    password: index % 23 === 0,
    version: gameType === 'cs2' ? '1.40.8.5' : '1.38.8.1',
    game_id: info.game_id,
    last_updated: new Date(now - (index % 60) * 1000).toISOString(),
    Online: !offline,
    game_type: gameType,
  };
  if (index % 2 === 0) record.ID = 10000 + index;
  if (!offline && index % 4 === 0) // The path form is completed by the page, which adds ".webp".
    record.map_image_url = index % 8 === 0 ? `/mapimage/${map}` : `${baseUrl}/mapimage/${map}.webp`;
  if (!address && index % 19 === 0) {
    record.alternate_servers = [{ ip, port: port + 100, country_code, country_name, real_players: 0, max_players: maxPlayers }];
  }
  if (fields) {
    // A described server (the demo's own) is listed exactly as it answers live: at its own address,
    // with the site's picture of its own map.
    delete record.map_image_url;
    Object.assign(record, { display_address: ip }, fields, { Online: true });
    record.real_players = record.players - record.bots;
    return record;
  }
  if (index % 25 === 24) return capitalised(record);
  return record;
}

/** Some of the site's older nodes still answer with the capitalised keys only. */
function capitalised(r) {
  return {
    Name: r.name, Addr: r.ip, Port: r.port, Map: r.map_name, Players: r.players, MaxPlayers: r.max_players,
    Bots: r.bots, Country: r.country_name, CountryCode: r.country_code, VAC: r.vac, GameID: r.game_id,
    GameDesc: r.game, Category: r.category, Version: r.version, region: r.region, game_type: r.game_type,
    ...(r.ID !== undefined ? { ID: r.ID } : {}),
  };
}

/**
 * `servers`: what the first records point at, each a "host:port" text or an object
 * `{ address, ...fields }` whose fields (name, map_name, players, ...) replace the made-up ones.
 * @param {{ count?: number, servers?: (string | { address: string })[], seed?: number, baseUrl?: string, now?: number }} options
 */
export function makeServers(options = {}) {
  const addresses = options.servers ?? [];
  const count = options.count ?? (addresses.length ? addresses.length : 300);
  const seed = options.seed ?? 1;
  const now = options.now ?? Date.UTC(2026, 0, 1);
  const baseUrl = options.baseUrl ?? '';
  const out = [];
  for (let index = 0; index < count; index++) {
    const rand = randomFrom(seed * 100003 + index);
    const entry = addresses[index];
    const { address, ...fields } = typeof entry === 'object' ? entry : { address: entry };
    out.push(makeServer({ address, fields: typeof entry === 'object' ? fields : undefined, index, rand, baseUrl, now }));
  }
  return out;
}

export const categories = () => [...CATEGORIES];

/** Every map the records can name; the site has a picture for each (map-pictures/). */
export const mapNames = () => [...new Set(Object.values(MAPS).flat())].sort();

/** Reads a record as the site keeps it internally, whichever key style it was written in. */
export function field(record, key) {
  const map = { name: 'Name', ip: 'Addr', port: 'Port', map_name: 'Map', players: 'Players', max_players: 'MaxPlayers',
    bots: 'Bots', category: 'Category', game: 'GameDesc', version: 'Version', country_name: 'Country', game_id: 'GameID' };
  return record[key] ?? record[map[key]];
}

export function players(record, authenticated) {
  const count = Number(field(record, 'players') ?? 0);
  const rand = randomFrom(hashText(`${field(record, 'ip')}:${field(record, 'port')}`));
  const list = [];
  for (let i = 0; i < count; i++) {
    const base = `${pick(rand, PLAYER_NAMES)}${i}`;
    const seconds = int(rand, 20, 7200);
    const entry = {
      Name: authenticated ? base : (i % 6 === 5 ? 'Unknown' : `${base.slice(0, 2)}***`),
      Score: int(rand, 0, 60),
      Duration: seconds + rand(),
    };
    if (i % 2 === 0) entry.DurationStr = `${Math.floor(seconds / 3600)}h ${Math.floor((seconds % 3600) / 60)}m`;
    list.push(entry);
  }
  return list;
}

const PERIODS = { '24h': [48, 1800], '7d': [168, 3600], '30d': [120, 21600] };

export function playerCountHistory(record, period, now) {
  const [points, step] = PERIODS[period] ?? PERIODS['24h'];
  const max = Number(field(record, 'max_players') ?? 0);
  const rand = randomFrom(hashText(`${field(record, 'ip')}|${period}`));
  const out = [];
  for (let i = points - 1; i >= 0; i--) {
    const wave = (Math.sin(((now / 1000 - i * step) / 86400) * Math.PI * 2) + 1) / 2;
    const real = Math.round(max * wave * (0.6 + 0.4 * rand()));
    out.push({ timestamp: new Date(now - i * step * 1000).toISOString(), real_players: real, players: real, bots: int(rand, 0, 2) });
  }
  return out;
}

export function mapSessions(record, now) {
  const category = field(record, 'category') ?? 'Casual';
  const maps = MAPS[category] ?? MAPS.Casual;
  const rand = randomFrom(hashText(`${field(record, 'ip')}#maps`));
  const sessions = [];
  let end = now;
  for (let i = 0; i < 12; i++) {
    const duration = i === 0 ? int(rand, 300, 1500) : int(rand, 900, 2700);
    const start = end - duration * 1000;
    const samples = Array.from({ length: 8 }, () => int(rand, 0, Number(field(record, 'max_players') ?? 10)));
    sessions.push({
      map_name: i === 0 ? field(record, 'map_name') || pick(rand, maps) : pick(rand, maps),
      start_time: new Date(start).toISOString(),
      end_time: new Date(end).toISOString(),
      duration_secs: duration,
      avg_players: Math.round((samples.reduce((a, b) => a + b, 0) / samples.length) * 10) / 10,
      player_history: samples,
      bot_history: samples.map((n) => Math.min(n, 2)),
    });
    end = start - int(rand, 5, 40) * 1000;
  }
  return sessions;
}

export function queryRecords(record, now) {
  const rand = randomFrom(hashText(`${field(record, 'ip')}#a2s`));
  const records = [];
  for (let i = 0; i < 20; i++) {
    const ok = rand() > 0.1;
    const fromNode = i % 3 === 1;
    records.push({
      timestamp: Math.floor(now / 1000) - i * 60,
      success: ok,
      duration_ms: ok ? Math.round(rand() * 9000) / 100 : 0,
      is_from_node: fromNode,
      node_name: fromNode ? 'node-sg-1' : '',
      ...(ok ? { a2s_data: { name: field(record, 'name'), map: field(record, 'map_name'), players: field(record, 'players') } }
        : { error_message: 'timeout' }),
    });
  }
  const stats = [];
  for (let i = 23; i >= 0; i--) {
    const count = 60;
    const success = count - int(rand, 0, 6);
    const avg = i % 11 === 7 ? 0 : Math.round(rand() * 8000) / 100;
    stats.push({ timestamp: Math.floor(now / 1000) - i * 3600, query_count: count, success_count: success, avg_latency: avg, max_latency: avg * 2 });
  }
  return { records, stats };
}
