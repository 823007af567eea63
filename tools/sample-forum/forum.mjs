// A loopback stand-in for the forum: pages with ordinary, `_blank` and window.open links, the
// auto-login endpoint that records the form it was posted, the check-in page, and on the same
// port the JSON login and check-in that the page posts itself (tools/sample-forum-api).
//
//   const forum = await startSampleForum({ port: 18481 });
//   forum.url;          // "http://127.0.0.1:18481"
//   forum.requests();   // [{ method, path, headers, body, form }]
//   forum.api;          // the JSON endpoints' control: requests(), setRules(), reset(), ...
//   await forum.close();
import http from 'node:http';
import { closer, listen, readBody, remember } from '../lib/loopback-server.mjs';
import { ForumApi, sendFailure } from '../sample-forum-api/forum-api.mjs';

export const LOGIN_PATH = '/plugin.php?id=quil_core_api:tamel_login_to_bbs';
export const CHECKIN_PATH = '/plugin.php?id=quil_core_api:tamel_sign';

const LOOPBACK = new Set(['127.0.0.1', '::1', 'localhost']);
// A run of `make run` keeps the forum up for an hour: bodies and the log stay bounded.
const MAX_BODY_BYTES = 64 * 1024;
const MAX_LOGGED_REQUESTS = 500;

function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

function page(title, body) {
  return `<!doctype html><html><head><meta charset="utf-8"><title>${escapeHtml(title)}</title></head><body>${body}</body></html>`;
}

/** Form fields in the order they were posted; the form's own encoding, nothing trimmed. */
export function parseForm(body) {
  return [...new URLSearchParams(body)];
}

function home(forumUrl, otherUrl) {
  return page(
    'Sample Forum',
    `<h1 id="heading">Sample Forum</h1>
<p><a id="thread-link" href="/thread/1">Thread 1</a></p>
<p><a id="blank-link" href="/thread/2" target="_blank">Thread 2 in a new window</a></p>
<p><a id="blank-relative" href="thread/5" target="_blank">Thread 5, relative</a></p>
<p><a id="other-link" href="${escapeHtml(otherUrl)}/elsewhere">Another site</a></p>
<p><button id="open-thread" onclick="window.__opened = window.open('/thread/3')">Open thread 3</button></p>
<p><button id="open-other" onclick="window.__opened = window.open('${escapeHtml(otherUrl)}/popup')">Open another site</button></p>
<p><button id="open-mailto" onclick="window.__opened = window.open('mailto:admin@example.org')">Mail</button></p>
<p><a id="checkin-link" href="${escapeHtml(forumUrl + CHECKIN_PATH)}">Check in</a></p>`,
  );
}

class SampleForum {
  constructor(options) {
    this.api = new ForumApi(options);
    this.log = [];
    this.url = '';
    this.otherUrl = '';
  }

  async handle(req, res) {
    const body = await readBody(req, MAX_BODY_BYTES, { drop: true });
    const entry = { method: req.method, path: req.url, headers: req.headers, body };
    if (req.method === 'POST' && (req.headers['content-type'] ?? '').startsWith('application/x-www-form-urlencoded'))
      entry.form = parseForm(body);
    remember(this.log, entry, MAX_LOGGED_REQUESTS);
    const url = new URL(req.url, this.url);
    if (ForumApi.serves(req.method, url)) return this.api.answer(req, res, url, body);

    const send = (status, html, headers = {}) => {
      res.writeHead(status, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store', ...headers });
      res.end(html);
    };
    if (req.url === LOGIN_PATH && req.method === 'POST') {
      const uid = entry.form?.find(([name]) => name === 'uid')?.[1] ?? '';
      return send(200, page('Logged in', `<p id="welcome">Welcome back, user ${escapeHtml(uid)}</p>`), {
        'Set-Cookie': `forum_session=uid-${encodeURIComponent(uid)}; Path=/; HttpOnly`,
      });
    }
    if (req.url === LOGIN_PATH && req.method === 'GET') {
      // The endpoint asked again without its form, as a window that loads it afresh does.
      const session = /(?:^|;\s*)forum_session=uid-([^;]*)/.exec(req.headers.cookie ?? '');
      const body = session ? `<p id="welcome">Welcome back, user ${escapeHtml(decodeURIComponent(session[1]))}</p>` : '<p id="not-logged-in">Not logged in</p>';
      return send(200, page('Logged in', body));
    }
    if (req.url === CHECKIN_PATH) return send(200, page('Daily check-in', '<p id="checkin">Check in today</p>'));
    if (url.pathname === '/') return send(200, home(this.url, this.otherUrl));
    const thread = /^\/thread\/(\d+)$/.exec(url.pathname);
    if (thread) return send(200, page(`Thread ${thread[1]}`, `<p id="thread">Thread ${thread[1]}${url.search ? ` ${escapeHtml(url.search)}` : ''}</p>`));
    if (url.pathname === '/untitled') return send(200, '<!doctype html><html><head></head><body><p>no title</p></body></html>');
    if (url.pathname === '/whoami') return send(200, page('Who am I', `<p id="cookie">${escapeHtml(req.headers.cookie ?? '')}</p>`));
    return send(404, page('Not found', '<p>Not found</p>'));
  }
}

/**
 * Starts the forum on a loopback address. `otherUrl` is the address its links use for "another
 * site" (default: the same port on localhost, a host the windows must refuse); `accounts` and
 * `rules` go to the JSON endpoints (tools/sample-forum-api).
 */
export async function startSampleForum(options = {}) {
  const host = options.host ?? '127.0.0.1';
  if (!LOOPBACK.has(host)) throw new Error(`the sample forum binds loopback addresses only, not ${host}`);
  const forum = new SampleForum(options);
  const server = http.createServer((req, res) => {
    forum.handle(req, res).catch((error) => sendFailure(res, error));
  });
  server.keepAliveTimeout = 2000;
  const { port, url } = await listen(server, host, options.port);
  forum.url = url;
  forum.otherUrl = options.otherUrl ?? `http://localhost:${port}`;
  const close = closer(server, options.lifetimeMs);
  return {
    url: forum.url,
    port,
    otherUrl: forum.otherUrl,
    requests: () => forum.log.slice(),
    reset: () => {
      forum.log = [];
    },
    api: forum.api.control,
    close,
  };
}
