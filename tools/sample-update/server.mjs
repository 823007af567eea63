// A loopback stand-in for the update host: serves /tamel-server-clients/update.json, scriptable per test.
import http from 'node:http';
import os from 'node:os';
import { JSON_TYPE, closer, corsHeaders, isLoopback, listen, remember, sendEmpty, sendText } from '../lib/loopback-server.mjs';

export const MANIFEST_PATH = '/tamel-server-clients/update.json';
const MAX_LOGGED_REQUESTS = 500;
const CORS_METHODS = 'GET, OPTIONS';

/** The answers the host can give; `custom` serves `manifest` as it is. */
export const MODES = ['newer', 'same', 'mandatory', 'mandatory-flag', 'no-download', 'missing-version', 'bad-json', 'status', 'custom'];

/**
 * @typedef {object} UpdateOptions
 * @property {string} [host]        loopback address to bind (127.0.0.1 by default)
 * @property {number} [port]        0 or missing: an ephemeral port
 * @property {string} [mode]        one of MODES ("newer" by default)
 * @property {string} [version]     the version "newer" and the mandatory modes announce ("1.9.0")
 * @property {number} [delayMs]     wait this long before every answer (a slow host)
 * @property {number} [status]      the status of mode "status" (404)
 * @property {unknown} [manifest]   the body of mode "custom", sent as JSON
 * @property {number} [lifetimeMs]  close by itself after this long
 */

const CHANGELOG = '• Live queries answer faster\n• The monitor keeps its rules across restarts\n• Fixes for the Steam China client';

/** The download a user of this machine would get: the Linux archive for its processor (uname -m). */
export function downloadFile(version, machine = os.machine()) {
  return `vorn-server-browser-${version}-linux-${machine}.tar.gz`;
}

/** The manifest a mode announces, or null for the modes whose body is not a manifest. */
export function manifestFor(settings, baseUrl) {
  const version = settings.version;
  const download = `${baseUrl}/downloads/${downloadFile(version)}`;
  const full = { version, release_date: '2025-06-01', changelog: CHANGELOG, download_url: download };
  switch (settings.mode) {
    case 'newer': return { ...full, mandatory: false };
    case 'same': return { version: '1.8.0', release_date: '2025-03-01', changelog: 'Current release', download_url: `${baseUrl}/downloads/${downloadFile('1.8.0')}` };
    // Mandatory by its minimum version, while the flag itself says otherwise.
    case 'mandatory': return { ...full, mandatory: false, min_version: version };
    case 'mandatory-flag': return { ...full, mandatory: true };
    case 'no-download': return { version, release_date: full.release_date, changelog: CHANGELOG };
    case 'missing-version': return { release_date: full.release_date, changelog: CHANGELOG };
    case 'custom': return settings.manifest;
    default: return null;
  }
}

function validate(settings) {
  if (!MODES.includes(settings.mode)) throw new Error(`unknown mode ${settings.mode}`);
  if (!Number.isInteger(settings.delayMs) || settings.delayMs < 0) throw new Error('delayMs must be a whole number');
  if (!Number.isInteger(settings.status) || settings.status < 100 || settings.status > 599) throw new Error('status must be an HTTP status');
  if (typeof settings.version !== 'string' || settings.version === '') throw new Error('version must be a text');
}

/** @param {UpdateOptions} [options] */
export async function startSampleUpdate(options = {}) {
  const host = options.host ?? '127.0.0.1';
  if (!isLoopback(host)) throw new Error(`the sample update host binds loopback only, not ${host}`);
  const defaults = { mode: 'newer', version: '1.9.0', delayMs: 0, status: 404, manifest: undefined };
  let settings = { ...defaults };
  const pick = (changes) => {
    const next = { ...settings };
    for (const key of Object.keys(defaults)) if (changes[key] !== undefined) next[key] = changes[key];
    validate(next);
    settings = next;
  };
  pick(options);
  const initial = settings;
  const log = [];
  const timers = new Set();
  let baseUrl = '';

  const answer = (req, res) => {
    const cors = corsHeaders(req, CORS_METHODS);
    const { pathname } = new URL(req.url ?? '/', 'http://localhost');
    if (req.method === 'OPTIONS') return sendEmpty(res, 204, cors);
    if (pathname === '/__control/requests') return send(res, 200, JSON.stringify(log), cors);
    if (pathname !== MANIFEST_PATH || req.method !== 'GET') return send(res, 404, '{"error":"not found"}', cors);
    if (settings.mode === 'bad-json') return send(res, 200, '{"version": "1.9.0", ', cors);
    if (settings.mode === 'status') return send(res, settings.status, `{"error":"status ${settings.status}"}`, cors);
    return send(res, 200, JSON.stringify(manifestFor(settings, baseUrl)), cors);
  };

  const send = (res, status, body, cors) => sendText(res, status, JSON_TYPE, body, { 'Cache-Control': 'no-store', ...cors });

  const server = http.createServer((req, res) => {
    const { pathname } = new URL(req.url ?? '/', 'http://localhost');
    if (pathname === MANIFEST_PATH || req.method === 'OPTIONS') {
      remember(log, { method: req.method, path: req.url, headers: { ...req.headers }, time: Date.now() }, MAX_LOGGED_REQUESTS);
    }
    if (pathname === '/__control/set' && req.method === 'POST') return control(req, res);
    const delay = pathname.startsWith('/__control') ? 0 : settings.delayMs;
    if (delay === 0) return answer(req, res);
    const timer = setTimeout(() => {
      timers.delete(timer);
      answer(req, res);
    }, delay);
    timers.add(timer);
  });

  const control = async (req, res) => {
    const cors = corsHeaders(req, CORS_METHODS);
    let text = '';
    for await (const chunk of req) {
      text += chunk;
      if (text.length > 1 << 16) return send(res, 413, '{"error":"too large"}', cors);
    }
    try {
      pick(text ? JSON.parse(text) : {});
      return send(res, 200, JSON.stringify(settings), cors);
    } catch (error) {
      return send(res, 400, JSON.stringify({ error: error.message }), cors);
    }
  };

  const { port, url } = await listen(server, host, options.port);
  baseUrl = url;
  const close = closer(server, options.lifetimeMs, () => {
    for (const timer of timers) clearTimeout(timer);
    timers.clear();
  });

  return {
    url: baseUrl,
    manifestUrl: `${baseUrl}${MANIFEST_PATH}`,
    port,
    control: {
      set: (changes) => pick(changes),
      reset: () => {
        settings = initial;
        log.length = 0;
      },
      requests: () => log.filter((r) => r.method === 'GET'),
      preflights: () => log.filter((r) => r.method === 'OPTIONS'),
      manifest: () => manifestFor(settings, baseUrl),
    },
    close,
  };
}
