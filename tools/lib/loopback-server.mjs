// What the loopback test servers under tools/ share: the loopback check, CORS, bodies, answers,
// the bounded request log, listening and a close() with a bounded lifetime.

export function isLoopback(host) {
  return host === '::1' || host === 'localhost' || /^127(\.\d{1,3}){3}$/.test(host);
}

/**
 * CORS headers for `methods` (e.g. "GET, POST, OPTIONS"), allowing the headers a preflight asks for.
 * `credentials`: for pages that fetch with credentials, which need their origin named.
 */
export function corsHeaders(req, methods, { credentials = false } = {}) {
  const headers = {
    'Access-Control-Allow-Origin': req.headers.origin ?? '*',
    'Access-Control-Allow-Methods': methods,
    'Access-Control-Max-Age': '600',
    Vary: 'Origin',
  };
  if (credentials && req.headers.origin) headers['Access-Control-Allow-Credentials'] = 'true';
  const asked = req.headers['access-control-request-headers'];
  if (asked) headers['Access-Control-Allow-Headers'] = asked;
  if (req.headers['access-control-request-private-network']) headers['Access-Control-Allow-Private-Network'] = 'true';
  return headers;
}

/**
 * The body as UTF-8 text; rejects past `maxBytes`, if given. `drop`: also cut the connection
 * there, so the sender sees a reset rather than whatever answer follows.
 */
export async function readBody(req, maxBytes = Infinity, { drop = false } = {}) {
  const chunks = [];
  let size = 0;
  for await (const chunk of req) {
    size += chunk.length;
    if (size > maxBytes) {
      if (drop) req.destroy();
      throw new Error('body too large');
    }
    chunks.push(chunk);
  }
  return Buffer.concat(chunks).toString('utf8');
}

/** An answer without a body: preflights, 204s, refusals. */
export function sendEmpty(res, status, headers) {
  res.writeHead(status, headers);
  res.end();
}

export function sendText(res, status, contentType, text, headers = {}) {
  const bytes = Buffer.from(text);
  res.writeHead(status, { 'Content-Type': contentType, 'Content-Length': bytes.length, ...headers });
  res.end(bytes);
}

export const JSON_TYPE = 'application/json; charset=utf-8';

export function sendJson(res, status, value, headers = {}) {
  sendText(res, status, JSON_TYPE, JSON.stringify(value), headers);
}

/** Appends to a request log, keeping only the newest `max` entries. */
export function remember(log, entry, max) {
  log.push(entry);
  if (log.length > max) log.splice(0, log.length - max);
}

/** Listens on `host` (port 0 or missing: an ephemeral one); resolves with the bound port and the base URL. */
export async function listen(server, host, port) {
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port ?? 0, host, () => resolve(undefined));
  });
  const bound = /** @type {import('node:net').AddressInfo} */ (server.address()).port;
  return { port: bound, url: `http://${host.includes(':') ? `[${host}]` : host}:${bound}` };
}

/**
 * A close() that stops the server once (later calls get the same promise), run by itself after
 * `lifetimeMs` unless that is 0 or missing; the timer does not keep the process alive.
 * `onClose` runs first, for the server's own pending work.
 */
export function closer(server, lifetimeMs, onClose) {
  let closed;
  const close = () => {
    closed ??= new Promise((resolve) => {
      onClose?.();
      clearTimeout(timer);
      server.close(() => resolve(undefined));
      server.closeAllConnections();
    });
    return closed;
  };
  const timer = lifetimeMs ? setTimeout(close, lifetimeMs) : undefined;
  timer?.unref?.();
  return close;
}
