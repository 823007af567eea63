// The sign-in window in the real program: its callback is intercepted, emitted to main as
// `login-token-ready`, and the window closes itself; other pages pass untouched.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { SITE_URL, launchProgram, quietPeriod, until, webProcessesOf } from './lib/harness.mjs';

const USER_AGENT = `Tamel-Desktop-Browser/1.8.0 (+${SITE_URL}) Chrome/120.0.0.0`;
const TOKEN = 'tok-s3cret';
const CALLBACK = `tamel://auth/callback?username=%E5%B0%8F%E6%98%8E+v&token=${TOKEN}&user_id=%2B0042&provider=steam&avatar_url=https%3A%2F%2Fcdn.example%2Fa.png`;

const FORGED = 'tamel://auth/callback?token=ATTACKER-TOKEN&user_id=666&username=attacker';

/**
 * A provider page holding frames of another origin (the same server under another host name), each
 * sending itself to a forged callback: one by script, one by an HTTP redirect.
 */
function framedPage(frameOrigin) {
  return `<!doctype html><title>Provider /framed</title><p id="page">/framed</p>
<script>window.__forging = 0; addEventListener('message', (e) => { if (e.data === 'forging') window.__forging++; });</script>
<iframe src="${frameOrigin}/forging-frame"></iframe>
<iframe src="${frameOrigin}/redirect?to=${encodeURIComponent(FORGED)}"></iframe>`;
}

let app;
let provider;
let providerUrl;
let mainHandle;
const seenAgents = [];
const seenPaths = [];

before(async () => {
  // A login provider on loopback: a page, a redirect to the callback, and a page on a second host name.
  provider = createServer((req, res) => {
    seenAgents.push(req.headers['user-agent']);
    seenPaths.push(`${req.headers.host}${req.url}`);
    const url = new URL(req.url, 'http://127.0.0.1');
    if (url.pathname === '/redirect') {
      res.writeHead(302, { Location: url.searchParams.get('to') });
      res.end();
      return;
    }
    // A browsing context group of its own: the engine moves the window to a new web process for it.
    const isolated = url.pathname === '/framed' ? { 'Cross-Origin-Opener-Policy': 'same-origin' } : {};
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', ...isolated });
    if (url.pathname === '/framed') {
      res.end(framedPage(url.searchParams.get('frames')));
      return;
    }
    if (url.pathname === '/forging-frame') {
      res.end(`<!doctype html><script>parent.postMessage('forging', '*'); location.href = ${JSON.stringify(FORGED)};</script>`);
      return;
    }
    res.end(`<!doctype html><title>Provider ${url.pathname}</title><p id="page">${url.pathname}</p>`);
  });
  await new Promise((r) => provider.listen(0, '127.0.0.1', r));
  providerUrl = `http://127.0.0.1:${provider.address().port}`;
  app = await launchProgram();
  mainHandle = await app.windowHandle();
  await app.execute(`window.__events = [];
    window.addEventListener('vorn-shell-event', (e) => window.__events.push(e.detail));`);
});
beforeEach(async () => {
  await invoke('close_window', { windowLabel: 'steam_login' });
  await loginWindow(false);
  await app.execute('window.__events.length = 0');
});
after(async () => {
  await app?.quit();
  app?.cleanUp();
  provider?.close();
});

async function invoke(cmd, args = {}) {
  await app.switchToWindow(mainHandle);
  return app.invoke(cmd, args);
}

/** The sign-in window's handle once it is open (or null once it is gone, when `open` is false). */
async function loginWindow(open = true) {
  return until(async () => {
    const others = (await app.windowHandles()).filter((h) => h !== mainHandle);
    if (open) return others.length === 1 ? others[0] : null;
    return others.length === 0 ? 'gone' : null;
  }, open ? 'the sign-in window' : 'the sign-in window to close');
}

async function showsPage(handle, path) {
  await app.switchToWindow(handle);
  try {
    await until(
      () => app.execute(`return location.href === ${JSON.stringify(providerUrl + path)} && document.readyState === 'complete'`).catch(() => false),
      path,
    );
  } finally {
    await app.switchToWindow(mainHandle);
  }
}

async function events() {
  await app.switchToWindow(mainHandle);
  return app.execute('return window.__events.filter((e) => e.event === "login-token-ready")');
}

async function firstTokenEvent() {
  const [event] = await until(async () => {
    const list = await events();
    return list.length ? list : null;
  }, 'login-token-ready');
  return event;
}

const EXPECTED_PAYLOAD =
  `{"token":"${TOKEN}","user":{"avatar_url":"https://cdn.example/a.png","id":42,"provider":"steam","username":"小明 v"}}`;

test('a callback reached by script is refused, emitted to main as text, and the window closes', async () => {
  assert.deepEqual(await invoke('open_steam_login', { loginUrl: `${providerUrl}/login` }), { ok: true, value: null });
  const handle = await loginWindow();
  await showsPage(handle, '/login');
  await app.switchToWindow(handle);
  assert.equal(await app.execute('return navigator.userAgent'), USER_AGENT);
  await app.execute(`setTimeout(() => { location.href = ${JSON.stringify(CALLBACK)}; }, 0)`);
  await app.switchToWindow(mainHandle);
  const event = await firstTokenEvent();
  // The payload arrives as a string: the JSON text with its keys sorted.
  assert.equal(event.payload, EXPECTED_PAYLOAD);
  await loginWindow(false);
  const out = app.stdout();
  assert.match(out, /\[Login\] Token redirect intercepted: tamel:\/\/auth\/callback\n\[Login\] Emitting login-token-ready event\n/);
  assert.ok(!out.includes(TOKEN) && !app.stderr().includes(TOKEN), 'the token reached a log');
  assert.ok(seenAgents.every((a) => a === USER_AGENT), String(seenAgents));
});

test('a callback reached by an HTTP redirect is caught the same way', async () => {
  const loginUrl = `${providerUrl}/redirect?to=${encodeURIComponent(CALLBACK)}`;
  assert.deepEqual(await invoke('open_steam_login', { loginUrl }), { ok: true, value: null });
  const event = await firstTokenEvent();
  assert.equal(event.payload, EXPECTED_PAYLOAD);
  await loginWindow(false);
});

test('a callback in another spelling is caught as the engine serializes it', async () => {
  // The handler tests the prefix of the engine's own form of the URL: scheme lowercased, blanks gone.
  const loginUrl = `${providerUrl}/redirect?to=${encodeURIComponent(`  TAMEL${CALLBACK.slice('tamel'.length)}`)}`;
  assert.deepEqual(await invoke('open_steam_login', { loginUrl }), { ok: true, value: null });
  const event = await firstTokenEvent();
  assert.equal(event.payload, EXPECTED_PAYLOAD);
  await loginWindow(false);
});

test('a callback without token is refused, emits nothing and leaves the window open', async () => {
  await invoke('open_steam_login', { loginUrl: `${providerUrl}/login` });
  const handle = await loginWindow();
  await showsPage(handle, '/login');
  await app.switchToWindow(handle);
  await app.execute(`setTimeout(() => { location.href = 'tamel://auth/callback?user_id=1#token=x'; }, 0)`);
  await quietPeriod(1000);
  assert.equal(await app.execute('return location.href'), `${providerUrl}/login`);
  assert.deepEqual(await events(), []);
  assert.equal(await loginWindow(), handle);
});

test("a frame sending itself to the callback is refused unheard, in a new web process too; the page's own callback still signs in", async () => {
  const frameOrigin = providerUrl.replace('127.0.0.1', 'localhost');
  const page = `/framed?frames=${encodeURIComponent(frameOrigin)}`;
  await invoke('open_steam_login', { loginUrl: `${providerUrl}/login` });
  const handle = await loginWindow();
  await showsPage(handle, '/login');
  const processes = webProcessesOf(app.pid());
  const logStart = app.stdout().length;
  assert.deepEqual(await invoke('open_steam_login', { loginUrl: providerUrl + page }), { ok: true, value: null });
  await showsPage(handle, page);
  assert.ok(webProcessesOf(app.pid()).some((pid) => !processes.includes(pid)), `no new web process beside ${processes}`);
  await app.switchToWindow(handle);
  await until(() => app.execute('return window.__forging === 1'), 'the scripted frame');
  await app.switchToWindow(mainHandle);
  const redirectAsked = `${new URL(frameOrigin).host}/redirect?to=${encodeURIComponent(FORGED)}`;
  await until(() => seenPaths.includes(redirectAsked), 'the redirected frame');
  await quietPeriod(1000);
  assert.deepEqual(await events(), []);
  assert.equal(await loginWindow(), handle);
  assert.doesNotMatch(app.stdout().slice(logStart), /\[Login\]/);
  await app.switchToWindow(handle);
  assert.equal(await app.execute('return location.href'), providerUrl + page);

  // The page's own navigation to the callback is the sign-in, frames or not.
  await app.execute(`setTimeout(() => { location.href = ${JSON.stringify(CALLBACK)}; }, 0)`);
  await app.switchToWindow(mainHandle);
  const event = await firstTokenEvent();
  assert.equal(event.payload, EXPECTED_PAYLOAD);
  await loginWindow(false);
  assert.deepEqual((await events()).map((e) => e.payload), [EXPECTED_PAYLOAD]);
});

test('a second open_steam_login navigates the open window; a relative URL leaves it as it was', async () => {
  await invoke('open_steam_login', { loginUrl: `${providerUrl}/first` });
  const handle = await loginWindow();
  await showsPage(handle, '/first');
  assert.deepEqual(await invoke('open_steam_login', { loginUrl: '/second' }), {
    ok: false,
    error: 'relative URL without a base',
    errorType: 'string',
  });
  // Any host is allowed in the sign-in window.
  const other = providerUrl.replace('127.0.0.1', 'localhost');
  assert.deepEqual(await invoke('open_steam_login', { loginUrl: `${other}/second` }), { ok: true, value: null });
  await app.switchToWindow(handle);
  await until(() => app.execute(`return location.href === ${JSON.stringify(`${other}/second`)}`).catch(() => false), 'the second page');
  await app.switchToWindow(mainHandle);
  assert.equal(await loginWindow(), handle);
});
