// A loopback stand-in for the server-list site, scriptable per test.
import http from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as data from './data.mjs';
import { closer, corsHeaders, isLoopback, listen, readBody, remember, sendEmpty, sendJson } from '../lib/loopback-server.mjs';

// One picture per map the records name, drawn by tools/map-pictures (its README tells how to draw them again).
const MAP_PICTURES = path.join(path.dirname(fileURLToPath(import.meta.url)), 'map-pictures');
const MAX_LOGGED_REQUESTS = 2000;
const MAX_BODY_BYTES = 1 << 20;
const CORS_METHODS = 'GET, POST, OPTIONS';
const STATIC_TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css', '.json': 'application/json' };

/**
 * @typedef {object} Rule
 * @property {string} path       exact pathname, or a prefix ending in "*"
 * @property {string} [method]
 * @property {string} [query]    substring the query string must contain
 * @property {number} [status]   answer with this status instead of the normal answer
 * @property {string|object} [body]  body of that answer (text as is, objects as JSON)
 * @property {boolean} [badJson] answer 200 with a body that is not JSON
 * @property {number} [delayMs]  wait before answering
 * @property {number} [times]    apply to this many requests only
 */

/**
 * @typedef {object} SiteOptions
 * @property {string} [host]        loopback address to bind (127.0.0.1 by default)
 * @property {number} [port]        0 or missing: an ephemeral port
 * @property {number} [count]       number of listed servers (300, or the number of `servers`)
 * @property {(string | { address: string })[]} [servers]  game servers the first records point at: "host:port", or `{ address, ...fields }` listed with those fields
 * @property {number} [seed]
 * @property {string[]} [tokens]    bearer tokens of signed-in accounts (["sample-token"])
 * @property {number} [favorites]   cloud favourites each account starts with (12)
 * @property {boolean} [omitTotalPages]  favourites pages without `total_pages`
 * @property {boolean} [bareList]   /api/servers answers a bare array
 * @property {number} [lifetimeMs]  close by itself after this long
 * @property {string} [staticDir]   files served under /__test/
 * @property {Rule[]} [rules]
 */

function page(list, pageNo, perPage) {
  const p = Math.max(1, Math.floor(Number(pageNo) || 1));
  const n = Math.min(5000, Math.max(1, Math.floor(Number(perPage) || 20)));
  return { items: list.slice((p - 1) * n, p * n), page: p, perPage: n, totalPages: Math.ceil(list.length / n) };
}

class SampleSite {
  /** @param {SiteOptions} options */
  constructor(options) {
    this.options = options;
    this.rules = [...(options.rules ?? [])];
    this.log = [];
    this.now = Date.UTC(2026, 0, 1, 12);
    this.url = '';
  }

  configure(changes) {
    Object.assign(this.options, changes);
    if ('rules' in changes) this.rules = [...(changes.rules ?? [])];
    this.build();
  }

  build() {
    const o = this.options;
    this.servers = data.makeServers({ count: o.count, servers: o.servers, seed: o.seed, baseUrl: this.url, now: this.now });
    this.byId = new Map();
    for (const s of this.servers) {
      this.byId.set(`${data.field(s, 'ip')}:${data.field(s, 'port')}`, s);
      if (s.ID !== undefined) this.byId.set(String(s.ID), s);
    }
    this.accounts = new Map();
    (o.tokens ?? ['sample-token']).forEach((token, i) => {
      const favorites = this.servers.slice(0, o.favorites ?? 12).map((s, j) => this.favoriteOf(s, j));
      this.accounts.set(token, { user: { id: i + 1, username: `sample_user${i + 1}`, provider: 'steam', avatar_url: '' }, favorites });
    });
  }

  favoriteOf(s, order, name, notes) {
    const get = (k) => data.field(s, k);
    return {
      id: order + 1, server_ip: get('ip'), server_port: get('port'), server_name: name ?? get('name'), notes: notes ?? '',
      current_name: get('name'), map_name: get('map_name') ?? '', map_image_url: s.map_image_url ?? '',
      category: get('category') ?? '', players: get('players') ?? 0, current_players: get('players') ?? 0,
      max_players: get('max_players') ?? 0, bots: get('bots') ?? 0, real_players: s.real_players ?? 0,
      game: get('game') ?? '', country_code: s.country_code ?? s.CountryCode ?? '', country_name: get('country_name') ?? '',
      priority: s.priority ?? 0, last_updated: s.last_updated ?? new Date(this.now).toISOString(),
      online: Boolean(get('max_players')), is_online: Boolean(get('max_players')), sort_order: order,
    };
  }

  account(req) {
    const auth = req.headers.authorization ?? '';
    return auth.startsWith('Bearer ') ? this.accounts.get(auth.slice(7)) : undefined;
  }

  record(entry) {
    remember(this.log, entry, MAX_LOGGED_REQUESTS);
  }

  matchRule(method, pathname, query) {
    for (const rule of this.rules) {
      if (rule.method && rule.method.toUpperCase() !== method) continue;
      const hit = rule.path.endsWith('*') ? pathname.startsWith(rule.path.slice(0, -1)) : pathname === rule.path;
      if (!hit || (rule.query && !query.includes(rule.query))) continue;
      if (rule.times !== undefined) {
        if (rule.times <= 0) continue;
        rule.times -= 1;
      }
      return rule;
    }
    return undefined;
  }

  filtered(params) {
    const region = params.get('region') ?? 'all';
    const game = params.get('game');
    return this.servers.filter((s) => (region === 'all' || s.region === region) && (!game || game === 'all' || s.game_type === game));
  }

  listAnswer(list, params, extra = {}) {
    const p = page(list, params.get('page'), params.get('per_page'));
    return { success: true, servers: p.items, total: list.length, page: p.page, per_page: p.perPage, total_pages: p.totalPages, ...extra };
  }

  async handle(req, res) {
    const url = new URL(`http://sample.site${req.url ?? '/'}`);
    const method = req.method ?? 'GET';
    const pathname = url.pathname;
    const query = url.search;
    if (method === 'OPTIONS') {
      this.record({ method, path: pathname + query, headers: { ...req.headers }, body: '', time: Date.now() });
      return sendEmpty(res, 204, corsHeaders(req, CORS_METHODS));
    }
    const cors = corsHeaders(req, CORS_METHODS);
    if (pathname.startsWith('/__control')) return this.control(req, res, pathname, cors);
    if (pathname.startsWith('/__test/')) return this.staticFile(res, pathname.slice('/__test/'.length), cors);
    const body = method === 'POST' ? await readBody(req, MAX_BODY_BYTES) : '';
    this.record({ method, path: pathname + query, headers: { ...req.headers }, body, time: Date.now() });

    const rule = this.matchRule(method, pathname, query);
    // Taken and never answered: the connection stays open until the client gives up or the site closes.
    if (rule?.hold) return;
    if (rule?.delayMs) await new Promise((r) => setTimeout(r, rule.delayMs));
    if (rule?.badJson) {
      res.writeHead(200, { 'Content-Type': 'application/json', ...cors });
      res.end('{"servers": [ not json');
      return;
    }
    if (rule?.status !== undefined) {
      const text = rule.body === undefined ? '' : typeof rule.body === 'string' ? rule.body : JSON.stringify(rule.body);
      res.writeHead(rule.status, { 'Content-Type': typeof rule.body === 'object' ? 'application/json' : 'text/plain; charset=utf-8', ...cors });
      res.end(text);
      return;
    }
    const answer = this.route(method, pathname, url.searchParams, body, req);
    if (answer.image) {
      const picture = await readFile(path.join(MAP_PICTURES, `${answer.image}.webp`)).catch(() => null);
      if (!picture) return sendJson(res, 404, { success: false, error: 'No picture for this map' }, cors);
      res.writeHead(200, { 'Content-Type': 'image/webp', 'Content-Length': picture.length, 'Cache-Control': 'max-age=3600', ...cors });
      res.end(picture);
    } else if (answer.html !== undefined) {
      res.writeHead(answer.status ?? 200, { 'Content-Type': 'text/html; charset=utf-8', ...cors });
      res.end(answer.html);
    } else {
      sendJson(res, answer.status ?? 200, answer.json, cors);
    }
  }

  route(method, pathname, params, body, req) {
    const notFound = { status: 404, json: { success: false, error: 'Not found' } };
    const get = method === 'GET';
    if (get && pathname === '/api/servers') {
      const list = this.filtered(params);
      return { json: this.options.bareList ? list : this.listAnswer(list, params) };
    }
    if (get && pathname === '/api/servers/search') {
      const q = (params.get('q') ?? '').toLowerCase();
      const list = this.filtered(params).filter((s) => [data.field(s, 'name'), data.field(s, 'ip'), data.field(s, 'map_name')]
        .some((v) => String(v ?? '').toLowerCase().includes(q)));
      // The search answer's own count; `total` is the size of the whole site.
      return { json: { ...this.listAnswer(list, params), count: list.length, total: this.servers.length } };
    }
    if (get && pathname === '/api/servers/by-category') {
      const category = params.get('category');
      return { json: this.listAnswer(this.filtered(params).filter((s) => data.field(s, 'category') === category), params) };
    }
    if (get && pathname === '/api/categories') return { json: { success: true, categories: data.categories() } };
    if (get && pathname === '/api/stats') {
      const online = this.servers.filter((s) => Number(data.field(s, 'max_players')) > 0);
      return { json: {
        success: true, total_servers: this.servers.length, online_servers: online.length,
        total_players: this.servers.reduce((n, s) => n + Number(data.field(s, 'players') ?? 0), 0),
        regions: { cn: this.servers.filter((s) => s.region === 'cn').length, global: this.servers.filter((s) => s.region === 'global').length },
      } };
    }
    const server = /^\/api\/server\/([^/]+)\/([a-z0-9-]+)$/.exec(pathname);
    if (server) {
      const record = this.byId.get(decodeURIComponent(server[1]));
      if (!record) return notFound;
      return this.serverEndpoint(method, server[2], record, params, req) ?? notFound;
    }
    if (get && pathname === '/api/auth/user') {
      const account = this.account(req);
      return { json: account ? { logged_in: true, user: account.user } : { logged_in: false } };
    }
    if (pathname.startsWith('/api/favorites/')) return this.favorites(method, pathname, params, body, req) ?? notFound;
    const login = /^\/auth\/(steam|google|discord|vorn)\/login$/.exec(pathname);
    if (get && login) return { html: this.loginPage(login[1]) };
    if (get && pathname === '/auth/logout') return { json: { success: true } };
    const picture = /^\/mapimage\/([^/]+)\.webp$/.exec(pathname);
    if (get && picture) {
      // A record's path form gets ".webp" added by the page; a name with no picture falls back there to default_1.
      const name = decodeURIComponent(picture[1]).replace(/(\.webp)+$/, '');
      return /^[\w.-]+$/.test(name) && !name.startsWith('.') ? { image: name } : notFound;
    }
    return notFound;
  }

  serverEndpoint(method, what, record, params, req) {
    const get = method === 'GET';
    if (get && what === 'info') return { json: { success: true, version: data.field(record, 'version') ?? '', name: data.field(record, 'name') } };
    if (get && what === 'players') {
      const authenticated = this.account(req) !== undefined;
      return { json: { success: true, players: data.players(record, authenticated), is_authenticated: authenticated } };
    }
    if (method === 'POST' && what === 'refresh') {
      return { json: { success: true, server: { ...record, real_players: record.real_players ?? data.field(record, 'players') } } };
    }
    if (get && what === 'stats') {
      const period = params.get('period') ?? '24h';
      return { json: { success: true, period, stats: data.playerCountHistory(record, period, this.now) } };
    }
    if (get && what === 'maphistory') {
      const sessions = data.mapSessions(record, this.now);
      const p = page(sessions, params.get('page'), params.get('per_page') ?? 30);
      const history = p.items.map((s) => ({ map_name: s.map_name, timestamp: s.start_time, duration_seconds: s.duration_secs }));
      return { json: { success: true, sessions: p.items, history, page: p.page, total_pages: p.totalPages } };
    }
    if (get && what === 'a2s-debug') return { json: { success: true, ...data.queryRecords(record, this.now) } };
    return undefined;
  }

  favorites(method, pathname, params, body, req) {
    const account = this.account(req);
    if (!account) return { status: 401, json: { success: false, error: 'Unauthorized' } };
    let input = {};
    if (method === 'POST') {
      try {
        input = JSON.parse(body || 'null');
      } catch {
        return { status: 400, json: { success: false, error: 'Invalid JSON' } };
      }
    }
    const same = (f, ip, port) => f.server_ip === String(ip) && String(f.server_port) === String(port);
    const action = `${method} ${pathname}`;
    if (action === 'GET /api/favorites/list') {
      const p = page(account.favorites, params.get('page'), params.get('per_page'));
      const answer = { success: true, favorites: p.items, total: account.favorites.length, page: p.page, per_page: p.perPage };
      if (!this.options.omitTotalPages) answer.total_pages = p.totalPages;
      return { json: answer };
    }
    if (action === 'GET /api/favorites/check') {
      return { json: { success: true, is_favorite: account.favorites.some((f) => same(f, params.get('ip'), params.get('port'))) } };
    }
    if (action === 'POST /api/favorites/add') {
      if (!input?.server_ip || !input.server_port) return { status: 400, json: { success: false, error: 'server_ip and server_port are required' } };
      if (account.favorites.some((f) => same(f, input.server_ip, input.server_port))) {
        return { status: 409, json: { success: false, error: 'Already in favorites' } };
      }
      const record = this.byId.get(`${input.server_ip}:${input.server_port}`) ?? { ip: String(input.server_ip), port: input.server_port };
      account.favorites.push(this.favoriteOf(record, account.favorites.length, input.server_name, input.notes));
      return { json: { success: true, message: 'Added' } };
    }
    if (action === 'POST /api/favorites/remove') {
      const before = account.favorites.length;
      account.favorites = account.favorites.filter((f) => !same(f, input?.server_ip, input?.server_port));
      return account.favorites.length < before ? { json: { success: true } } : { status: 404, json: { success: false, error: 'Not in favorites' } };
    }
    if (action === 'POST /api/favorites/sort-order') {
      if (!Array.isArray(input)) return { status: 400, json: { success: false, error: 'Expected a list' } };
      for (const entry of input) {
        const f = account.favorites.find((x) => same(x, entry?.server_ip, entry?.server_port));
        if (f && Number.isFinite(Number(entry.sort_order))) f.sort_order = Number(entry.sort_order);
      }
      account.favorites.sort((a, b) => a.sort_order - b.sort_order);
      return { json: { success: true } };
    }
    return undefined;
  }

  loginPage(provider) {
    const [token] = this.accounts.keys();
    const account = this.accounts.get(token);
    const query = new URLSearchParams({ token: token ?? '', user_id: String(account?.user.id ?? 0), username: account?.user.username ?? '', avatar_url: '', provider });
    const target = `tamel://auth/callback?${query}`;
    return `<!doctype html><meta charset="utf-8"><title>Sign in</title>
<body style="font-family:sans-serif"><h1>Sample site: sign in with ${provider}</h1>
<p><a id="continue" href="${target.replace(/&/g, '&amp;')}">Continue as ${account?.user.username ?? ''}</a></p></body>`;
  }

  async staticFile(res, relative, cors) {
    const root = this.options.staticDir;
    const file = root ? path.resolve(root, relative) : '';
    if (!root || !file.startsWith(path.resolve(root) + path.sep)) return sendJson(res, 404, { error: 'Not found' }, cors);
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': STATIC_TYPES[path.extname(file)] ?? 'application/octet-stream', ...cors });
      res.end(body);
    } catch {
      sendJson(res, 404, { error: 'Not found' }, cors);
    }
  }

  async control(req, res, pathname, cors) {
    let input = {};
    if (req.method === 'POST') {
      try {
        input = JSON.parse((await readBody(req, MAX_BODY_BYTES)) || '{}');
      } catch {
        return sendJson(res, 400, { error: 'Invalid JSON' }, cors);
      }
    }
    if (pathname === '/__control/requests') return sendJson(res, 200, this.log, cors);
    if (pathname === '/__control/reset') {
      this.rules = [];
      this.log = [];
      return sendJson(res, 200, { ok: true }, cors);
    }
    if (pathname === '/__control/rules') {
      this.rules = Array.isArray(input) ? input : [];
      return sendJson(res, 200, { ok: true }, cors);
    }
    if (pathname === '/__control/configure') {
      this.configure(input);
      return sendJson(res, 200, { ok: true }, cors);
    }
    return sendJson(res, 404, { error: 'Not found' }, cors);
  }
}

/**
 * Starts the sample site on loopback.
 * @param {SiteOptions} [options]
 */
export async function startSampleSite(options = {}) {
  const host = options.host ?? '127.0.0.1';
  if (!isLoopback(host)) throw new Error(`the sample site binds loopback addresses only, not ${host}`);
  const site = new SampleSite({ ...options });
  const server = http.createServer((req, res) => {
    site.handle(req, res).catch((error) => {
      if (!res.headersSent) sendJson(res, 500, { success: false, error: String(error?.message ?? error) });
      else res.destroy();
    });
  });
  server.keepAliveTimeout = 2000;
  const { port, url } = await listen(server, host, options.port);
  site.url = url;
  site.build();
  const close = closer(server, options.lifetimeMs);

  const control = {
    /** Replaces the scripted rules. */
    setRules: (rules) => { site.rules = [...rules]; },
    addRule: (rule) => { site.rules.push(rule); },
    /** Changes options (counts, servers, tokens, list shapes) and rebuilds the records. */
    configure: (changes) => site.configure(changes),
    reset: () => { site.rules = []; site.log = []; },
    requests: () => [...site.log],
    clearRequests: () => { site.log = []; },
    servers: () => site.servers,
  };
  return { url: site.url, port, control, close };
}
