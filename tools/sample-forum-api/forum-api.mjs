// A loopback stand-in for the forum's two JSON endpoints that the page calls itself: the login
// (Steam id and security code) and the daily check-in (uid and auth). Scriptable per test.
import http from 'node:http';
import { closer, corsHeaders, isLoopback, listen, readBody, remember, sendEmpty, sendJson, sendText } from '../lib/loopback-server.mjs';

export const LOGIN_ID = 'quil_core_api:tamel_login';
export const CHECKIN_ID = 'quil_core_api:tamel_sign';
const MAX_BODY_BYTES = 64 * 1024;
const MAX_LOGGED_REQUESTS = 500;

/**
 * @typedef {object} ForumAccount
 * @property {string} steamid64
 * @property {string} securecode
 * @property {number|string} uid
 * @property {string} username
 * @property {string} user_auth
 * @property {unknown} [isLogin]   sent as `data.isLogin` when present
 */

/**
 * @typedef {object} Rule
 * @property {string} id          the endpoint's `id` query value (LOGIN_ID or CHECKIN_ID)
 * @property {number} [status]    answer with this status
 * @property {string|object} [body]  that answer's body (text as is, objects as JSON)
 * @property {boolean} [badJson]  answer 200 with a body that is not JSON
 * @property {number} [delayMs]   wait before answering
 * @property {number} [times]     apply to this many requests only
 */

export const SAMPLE_ACCOUNT = Object.freeze({
  steamid64: '76561198000000001', securecode: 'sample-code', uid: 1001, username: 'sample_forum_user', user_auth: 'sample-auth',
});

function send(res, status, body, headers) {
  if (typeof body === 'string') sendText(res, status, 'text/plain; charset=utf-8', body, headers);
  else sendJson(res, status, body, headers);
}

class SampleForum {
  constructor(options) {
    this.accounts = [...(options.accounts ?? [SAMPLE_ACCOUNT])];
    this.rules = [...(options.rules ?? [])];
    this.log = [];
    this.checkedIn = new Set();
  }

  matchRule(id) {
    const rule = this.rules.find((r) => r.id === id && (r.times === undefined || r.times > 0));
    if (rule && rule.times !== undefined) rule.times -= 1;
    return rule;
  }

  login(form) {
    const account = this.accounts.find((a) => a.steamid64 === form.get('steamid64') && a.securecode === form.get('securecode'));
    if (!account) return { success: false, message: 'SteamID64 或安全码错误' };
    const data = { uid: account.uid, username: account.username, steamid64: account.steamid64, user_auth: account.user_auth };
    if ('isLogin' in account) data.isLogin = account.isLogin;
    return { success: true, data };
  }

  checkIn(form) {
    const account = this.accounts.find((a) => String(a.uid) === form.get('uid') && a.user_auth === form.get('auth'));
    if (!account) return { status: -1, message: '身份验证失败' };
    if (this.checkedIn.has(String(account.uid))) return { status: 0, message: '今天已经签到过了' };
    this.checkedIn.add(String(account.uid));
    return { status: 1, message: '签到成功，获得 10 积分' };
  }

  async handle(req, res) {
    // The page's own fetch posts with credentials, so the origin is named rather than "*".
    const cors = corsHeaders(req, 'POST, OPTIONS', { credentials: true });
    const url = new URL(req.url ?? '/', 'http://forum.invalid');
    const body = req.method === 'POST' ? await readBody(req, MAX_BODY_BYTES, { drop: true }) : '';
    remember(this.log, { method: req.method, path: url.pathname + url.search, headers: { ...req.headers }, body, time: Date.now() }, MAX_LOGGED_REQUESTS);
    if (req.method === 'OPTIONS') return sendEmpty(res, 204, cors);
    const id = url.searchParams.get('id');
    if (url.pathname !== '/plugin.php' || req.method !== 'POST' || (id !== LOGIN_ID && id !== CHECKIN_ID)) {
      send(res, 404, { success: false, message: 'Not found' }, cors);
      return;
    }
    const rule = this.matchRule(id);
    if (rule?.delayMs) await new Promise((resolve) => setTimeout(resolve, rule.delayMs));
    if (rule?.badJson) return send(res, 200, '<html>not json</html>', cors);
    if (rule?.status !== undefined || rule?.body !== undefined) return send(res, rule.status ?? 200, rule.body ?? '', cors);
    const form = new URLSearchParams(body);
    send(res, 200, id === LOGIN_ID ? this.login(form) : this.checkIn(form), cors);
  }
}

/**
 * Starts the forum stand-in on loopback: `{ url, port, control, close }`.
 * @param {{ host?: string, port?: number, accounts?: ForumAccount[], rules?: Rule[], lifetimeMs?: number }} [options]
 */
export async function startSampleForumApi(options = {}) {
  const host = options.host ?? '127.0.0.1';
  if (!isLoopback(host)) throw new Error(`the sample forum binds loopback addresses only, not ${host}`);
  const forum = new SampleForum(options);
  const server = http.createServer((req, res) => {
    forum.handle(req, res).catch((error) => {
      if (!res.headersSent) send(res, 500, { success: false, message: String(error?.message ?? error) }, {});
      else res.destroy();
    });
  });
  server.keepAliveTimeout = 2000;
  const { port, url } = await listen(server, host, options.port);
  const close = closer(server, options.lifetimeMs);

  const control = {
    setRules: (rules) => { forum.rules = [...rules]; },
    addRule: (rule) => { forum.rules.push(rule); },
    setAccounts: (accounts) => { forum.accounts = [...accounts]; },
    /** Clears the rules, the request log and the day's check-ins. */
    reset: () => { forum.rules = []; forum.log = []; forum.checkedIn.clear(); },
    requests: () => [...forum.log],
  };
  return { url, port, control, close };
}
