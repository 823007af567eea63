// A loopback stand-in for the forum's two JSON endpoints that the page calls itself: the login
// (Steam id and security code) and the daily check-in (uid and auth). Scriptable per test.
import http from 'node:http';
import { closer, corsHeaders, isLoopback, listen, readBody, remember, sendEmpty, sendJson, sendText } from '../lib/loopback-server.mjs';

export const LOGIN_ID = 'quil_core_api:tamel_login';
export const MAX_BODY_BYTES = 64 * 1024;
export const CHECKIN_ID = 'quil_core_api:tamel_sign';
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
 * @property {boolean} [hold]     take the request and never answer it (until the server closes)
 * @property {number} [times]     apply to this many requests only
 */

export const SAMPLE_ACCOUNT = Object.freeze({
  steamid64: '76561198000000001', securecode: 'sample-code', uid: 1001, username: 'sample_forum_user', user_auth: 'sample-auth',
});

function send(res, status, body, headers) {
  if (typeof body === 'string') sendText(res, status, 'text/plain; charset=utf-8', body, headers);
  else sendJson(res, status, body, headers);
}

/** The two endpoints, for a server of their own or behind the sample forum's port (tools/sample-forum). */
export class ForumApi {
  constructor(options = {}) {
    this.accounts = [...(options.accounts ?? [SAMPLE_ACCOUNT])];
    this.rules = [...(options.rules ?? [])];
    this.log = [];
    this.checkedIn = new Set();
    this.control = {
      setRules: (rules) => { this.rules = [...rules]; },
      addRule: (rule) => { this.rules.push(rule); },
      setAccounts: (accounts) => { this.accounts = [...accounts]; },
      /** Clears the rules, the request log and the day's check-ins. */
      reset: () => { this.rules = []; this.log = []; this.checkedIn.clear(); },
      requests: () => [...this.log],
    };
  }

  /** True for the requests this API answers: its two posts and their preflights. */
  static serves(method, url) {
    const id = url.searchParams.get('id');
    return url.pathname === '/plugin.php' && (method === 'POST' || method === 'OPTIONS') && (id === LOGIN_ID || id === CHECKIN_ID);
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

  /** Answers a request whose body was read already. */
  async answer(req, res, url, body) {
    // The page's own fetch posts with credentials, so the origin is named rather than "*".
    const cors = corsHeaders(req, 'POST, OPTIONS', { credentials: true });
    remember(this.log, { method: req.method, path: url.pathname + url.search, headers: { ...req.headers }, body, time: Date.now() }, MAX_LOGGED_REQUESTS);
    if (req.method === 'OPTIONS') return sendEmpty(res, 204, cors);
    if (!ForumApi.serves(req.method, url)) return send(res, 404, { success: false, message: 'Not found' }, cors);
    const id = url.searchParams.get('id');
    const rule = this.matchRule(id);
    if (rule?.hold) return;
    if (rule?.delayMs) await new Promise((resolve) => setTimeout(resolve, rule.delayMs));
    if (rule?.badJson) return send(res, 200, '<html>not json</html>', cors);
    if (rule?.status !== undefined || rule?.body !== undefined) return send(res, rule.status ?? 200, rule.body ?? '', cors);
    const form = new URLSearchParams(body);
    send(res, 200, id === LOGIN_ID ? this.login(form) : this.checkIn(form), cors);
  }
}

/** A failure answer for a request this API could not finish. */
export function sendFailure(res, error) {
  if (!res.headersSent) send(res, 500, { success: false, message: String(error?.message ?? error) }, {});
  else res.destroy();
}

/**
 * Starts the forum stand-in on loopback: `{ url, port, control, close }`.
 * @param {{ host?: string, port?: number, accounts?: ForumAccount[], rules?: Rule[], lifetimeMs?: number }} [options]
 */
export async function startSampleForumApi(options = {}) {
  const host = options.host ?? '127.0.0.1';
  if (!isLoopback(host)) throw new Error(`the sample forum binds loopback addresses only, not ${host}`);
  const api = new ForumApi(options);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url ?? '/', 'http://forum.invalid');
    (async () => api.answer(req, res, url, req.method === 'POST' ? await readBody(req, MAX_BODY_BYTES, { drop: true }) : ''))()
      .catch((error) => sendFailure(res, error));
  });
  server.keepAliveTimeout = 2000;
  const { port, url } = await listen(server, host, options.port);
  const close = closer(server, options.lifetimeMs);
  return { url, port, control: api.control, close };
}
