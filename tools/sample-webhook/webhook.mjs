// A loopback receiver for the monitor's alert posts: Discord webhooks, ServerChan pushes and custom
// webhooks all land here and are recorded, so tests can read exactly what the page sent.
import http from 'node:http';
import { JSON_TYPE, closer, corsHeaders, isLoopback, listen, readBody, remember, sendEmpty, sendText } from '../lib/loopback-server.mjs';

const MAX_BODY_BYTES = 1 << 20;
const MAX_RECORDED = 500;

/**
 * @typedef {object} Answer
 * @property {string} path      exact pathname, or a prefix ending in "*"
 * @property {number} [status]  status to answer (default 204 for /discord/*, else 200)
 * @property {string|object} [body]
 * @property {number} [delayMs]
 * @property {boolean} [drop]   close the connection without an answer
 * @property {number} [times]   apply to this many requests only
 */

/**
 * @typedef {object} WebhookOptions
 * @property {string} [host]        loopback address to bind (127.0.0.1)
 * @property {number} [port]        0 or missing: an ephemeral port
 * @property {number} [lifetimeMs]  close by itself after this long (60 s; 0 for never)
 * @property {Answer[]} [answers]
 */

function matches(rule, pathname) {
  return rule.path.endsWith('*') ? pathname.startsWith(rule.path.slice(0, -1)) : pathname === rule.path;
}

// Which service a path stands in for, as the tests name them.
function kindOf(pathname) {
  if (pathname.startsWith('/discord/')) return 'discord';
  if (pathname.startsWith('/serverchan/')) return 'serverchan';
  return 'custom';
}

function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** @param {WebhookOptions} [options] */
export async function startSampleWebhook(options = {}) {
  const host = options.host ?? '127.0.0.1';
  if (!isLoopback(host)) throw new Error(`the sample webhook binds loopback only, not ${host}`);
  let answers = [...(options.answers ?? [])];
  let recorded = [];
  const waiters = new Set();

  const control = {
    setAnswers(list) {
      answers = [...list];
    },
    reset() {
      answers = [];
      recorded = [];
    },
    requests() {
      return [...recorded];
    },
    /** Resolves with the requests once at least `count` are recorded, or rejects after `timeoutMs`. */
    waitFor(count, timeoutMs = 5000) {
      if (recorded.length >= count) return Promise.resolve([...recorded]);
      return new Promise((resolve, reject) => {
        const waiter = { count, resolve, reject, timer: undefined };
        waiter.timer = setTimeout(() => {
          waiters.delete(waiter);
          reject(new Error(`only ${recorded.length} of ${count} posts arrived`));
        }, timeoutMs);
        waiters.add(waiter);
      });
    },
  };

  function record(entry) {
    remember(recorded, entry, MAX_RECORDED);
    for (const waiter of [...waiters]) {
      if (recorded.length < waiter.count) continue;
      clearTimeout(waiter.timer);
      waiters.delete(waiter);
      waiter.resolve([...recorded]);
    }
  }

  function takeAnswer(pathname) {
    const index = answers.findIndex((rule) => matches(rule, pathname));
    if (index < 0) return undefined;
    const rule = answers[index];
    if (rule.times !== undefined) {
      const left = rule.times - 1;
      answers = left > 0
        ? answers.map((r, i) => (i === index ? { ...r, times: left } : r))
        : answers.filter((_, i) => i !== index);
    }
    return rule;
  }

  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url ?? '/', 'http://loopback');
    // The page's own fetch (outside the desktop program) sends a preflight for a JSON post.
    const headers = corsHeaders(req, 'POST, OPTIONS');
    if (req.method === 'OPTIONS') return sendEmpty(res, 204, headers);
    let body = '';
    try {
      body = await readBody(req, MAX_BODY_BYTES, { drop: true });
    } catch {
      return sendEmpty(res, 413, headers);
    }
    const kind = kindOf(url.pathname);
    record({
      kind,
      method: req.method ?? '',
      path: url.pathname,
      query: url.search,
      headers: { ...req.headers },
      body,
      json: parseJson(body),
      time: Date.now(),
    });
    const rule = takeAnswer(url.pathname);
    if (rule?.delayMs) await new Promise((resolve) => setTimeout(resolve, rule.delayMs));
    if (rule?.drop) {
      req.socket.destroy();
      return;
    }
    const status = rule?.status ?? (kind === 'discord' ? 204 : 200);
    const answer = rule?.body ?? (kind === 'serverchan' ? { code: 0, message: '' } : { ok: true });
    if (status === 204 || status === 304) return sendEmpty(res, status, headers);
    sendText(res, status, JSON_TYPE, typeof answer === 'string' ? answer : JSON.stringify(answer), headers);
  });

  const { port, url: base } = await listen(server, host, options.port);
  const lifetime = options.lifetimeMs ?? 60_000;
  const close = closer(server, lifetime > 0 ? lifetime : 0, () => {
    for (const waiter of waiters) {
      clearTimeout(waiter.timer);
      waiter.reject(new Error('the sample webhook closed'));
    }
    waiters.clear();
  });

  return {
    url: base,
    port,
    /** Addresses the page can be given for each service. */
    discordUrl: (id = 'hook') => `${base}/discord/${id}`,
    serverChanRoot: `${base}/serverchan`,
    customUrl: (name = 'hook') => `${base}/custom/${name}`,
    control,
    close,
  };
}
