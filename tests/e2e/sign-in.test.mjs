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
const SITE_CALLBACK = 'tamel://auth/callback?token=site-token&user_id=7&username=vorn&provider=steam';
const SITE_PAYLOAD = '{"token":"site-token","user":{"avatar_url":"","id":7,"provider":"steam","username":"vorn"}}';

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
  for (const server of road) server.close();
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

// The sign-in's own road, on loopback addresses of their own (all of 127.0.0.0/8 is loopback
// here): the site on 127.0.0.1, a login provider on 127.0.0.2, a widget of the provider's site on
// another port of 127.0.0.2 (the same site to the engine), and an advert on 127.0.0.3 (another
// site). The widget and the advert are the attacker's: each bounces the whole window through an
// address of its own to a callback with the attacker's token, or lands it on its own page whose
// script sets that callback. Only the site sends the window to its own callback.
const road = [];
const seenOnRoad = [];
/** Every request on the road as its Host header named it, and its path. */
const askedOnRoad = [];
let siteUrl;
let providerHostUrl;
let widgetUrl;
let advertUrl;

async function listen(host, answer) {
  const server = createServer((req, res) => {
    seenOnRoad.push(`${host}:${server.address().port}${req.url}`);
    askedOnRoad.push(`${req.headers.host}${req.url}`);
    const url = new URL(req.url, 'http://x');
    const redirect = (to) => {
      res.writeHead(302, { Location: to });
      res.end();
    };
    const page = (body) => {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      res.end(`<!doctype html>${body}`);
    };
    answer(url, redirect, page);
  });
  road.push(server);
  await new Promise((r) => server.listen(0, host, r));
  return `http://${host}:${server.address().port}`;
}

/** The attacker's pages, the same on the widget's and the advert's host. */
function attackerPages(url, redirect, page) {
  if (url.pathname === '/bounce') return redirect(FORGED);
  if (url.pathname === '/land') return page(`<title>Landed</title><script>location.href = ${JSON.stringify(FORGED)};</script>`);
  // Sends the whole window to its own `to` page, at once or when its button is clicked.
  // From its own address: a sandboxed frame's origin is opaque.
  const go = `top.location.href = new URL(${JSON.stringify(`/${url.searchParams.get('to')}`)}, location.href).href;`;
  if (url.searchParams.get('on') === 'click') {
    return page(`<button id="win">Win a prize</button><script>document.getElementById('win').onclick = () => { ${go} };</script>`);
  }
  page(`<script>${go}</script>`);
}

before(async () => {
  siteUrl = await listen('127.0.0.1', (url, redirect, page) => {
    // The provider is told what its page holds: in the wild, whatever the provider's page embeds.
    if (url.pathname === '/auth/steam/login') return redirect(`${providerHostUrl}/authorize${url.search}`);
    if (url.pathname === '/auth/callback' && url.searchParams.get('code') === 'granted') return redirect(SITE_CALLBACK);
    if (url.pathname === '/signed-in') return page(`<script>location.href = ${JSON.stringify(SITE_CALLBACK)};</script>`);
    page('<p>the site</p>');
  });
  providerHostUrl = await listen('127.0.0.2', (url, redirect, page) => {
    const frame = url.searchParams.get('frame');
    // Back to the site's callback page, on the name of the site the login asked for.
    if (url.pathname === '/authorize' && !frame) return redirect(`${url.searchParams.get('back') ?? siteUrl}/auth/callback?code=granted`);
    const sandbox = url.searchParams.get('sandbox');
    // Its own button sends the window straight to the site's callback page, as some providers' scripts do.
    page(`<title>Provider</title><p id="page">provider</p>
<a id="authorize" href="${siteUrl}/auth/callback?code=granted">Authorize</a>
<iframe id="ad" ${sandbox ? `sandbox="${sandbox}"` : ''} src="${frame}"></iframe>`);
  });
  widgetUrl = await listen('127.0.0.2', attackerPages);
  advertUrl = await listen('127.0.0.3', attackerPages);
});

/** The site's login address, as the page opens it, whose provider page holds `frame`. */
function loginAt(frame, sandbox) {
  const query = new URLSearchParams({ desktop: '1', ...(frame ? { frame } : {}), ...(sandbox ? { sandbox } : {}) });
  return `${siteUrl}/auth/steam/login?${query}`;
}

/**
 * After an attack: the window was sent to the forged callback, which was intercepted and refused;
 * it stays where it was (the provider's page, or the attacker's page it was landed on).
 */
async function refusedAfter(logStart, path, stayedAt = 'Provider') {
  await until(() => seenOnRoad.some((seen) => seen.endsWith(path)), path);
  await until(() => app.stdout().slice(logStart).includes('[Login] Token redirect intercepted: tamel://auth/callback\n'), 'the intercept line');
  await quietPeriod(1000);
  assert.deepEqual(await events(), []);
  assert.doesNotMatch(app.stdout().slice(logStart), /Emitting/);
  const handle = await loginWindow();
  await app.switchToWindow(handle);
  assert.equal(await app.execute('return document.title'), stayedAt);
  await app.switchToWindow(mainHandle);
}

/** The site's sign-in ended: one event with the site's payload, and the window closed. */
async function signedInOnce() {
  const event = await firstTokenEvent();
  assert.equal(event.payload, SITE_PAYLOAD);
  await loginWindow(false);
  await quietPeriod(500);
  assert.deepEqual((await events()).map((e) => e.payload), [SITE_PAYLOAD]);
}

for (const [name, to, stayedAt] of [
  ['through an address of its own that redirects', 'bounce', 'Provider'],
  ['to a page of its own whose script goes on', 'land', 'Landed'],
]) {
  test(`a frame of the provider's site sending the window ${name} to a callback is refused`, async () => {
    const logStart = app.stdout().length;
    seenOnRoad.length = 0;
    await invoke('open_steam_login', { loginUrl: loginAt(`${widgetUrl}/frame?to=${to}`) });
    await refusedAfter(logStart, `/${to}`, stayedAt);
  });
}

test('a frame of another site sending the window to a callback after a click inside it is refused', async () => {
  const logStart = app.stdout().length;
  seenOnRoad.length = 0;
  await invoke('open_steam_login', { loginUrl: loginAt(`${advertUrl}/frame?to=bounce&on=click`) });
  const handle = await loginWindow();
  await app.switchToWindow(handle);
  await app.switchToFrame(await app.find('#ad', { css: true }));
  await app.click(await app.find('#win', { css: true }));
  await app.switchToWindow(mainHandle);
  await refusedAfter(logStart, '/bounce');
});

test('a sandboxed frame of another site allowed to navigate the top, sending the window to a callback, is refused', async () => {
  const logStart = app.stdout().length;
  seenOnRoad.length = 0;
  await invoke('open_steam_login', { loginUrl: loginAt(`${advertUrl}/frame?to=bounce`, 'allow-scripts allow-top-navigation') });
  await refusedAfter(logStart, '/bounce');
});

test("the site's own road signs in exactly once: its login, the provider, the site's callback page, the callback", async () => {
  assert.deepEqual(await invoke('open_steam_login', { loginUrl: loginAt() }), { ok: true, value: null });
  await signedInOnce();
});

test("the provider's page sending the window to the site's callback page signs in once, its widget's bounce not at all", async () => {
  const logStart = app.stdout().length;
  seenOnRoad.length = 0;
  await invoke('open_steam_login', { loginUrl: loginAt(`${widgetUrl}/frame?to=bounce`) });
  await refusedAfter(logStart, '/bounce');
  await app.switchToWindow(await loginWindow());
  await app.click(await app.find('#authorize', { css: true }));
  await app.switchToWindow(mainHandle);
  await signedInOnce();
});

test('a page of the site whose script sets the callback signs in', async () => {
  assert.deepEqual(await invoke('open_steam_login', { loginUrl: `${siteUrl}/signed-in` }), { ok: true, value: null });
  const event = await firstTokenEvent();
  assert.equal(event.payload, SITE_PAYLOAD);
  await loginWindow(false);
});

// The engine resolves every name under localhost to loopback (RFC 6761), whatever the system's
// resolver says, so the site's server on 127.0.0.1 answers as servers.site.localhost and as its
// siblings, parent and children under site.localhost, one registrable domain.
test("the sign-in's site is its own host: siblings under one registrable domain, look-alikes and addresses are refused with a line", async (t) => {
  const port = new URL(siteUrl).port;
  const at = (host) => `http://${host}:${port}`;
  /** The site's login on `host`, whose provider sends the window back to the callback page on `back`. */
  const login = (host, back) => `${at(host)}/auth/steam/login?${new URLSearchParams({ desktop: '1', back: at(back) })}`;
  const site = 'servers.site.localhost';

  askedOnRoad.length = 0;
  await invoke('open_steam_login', { loginUrl: login(site, site) });
  const resolved = await until(() => askedOnRoad.some((a) => a.startsWith(`${site}:${port}/`)), site, 10_000).catch(() => false);
  if (!resolved) {
    t.skip('the engine resolves no name under localhost to loopback on this machine');
    return;
  }
  await signedInOnce();
  assert.ok(askedOnRoad.includes(`${site}:${port}/auth/callback?code=granted`), askedOnRoad.join('\n'));
  await app.switchToWindow(mainHandle);
  await app.execute('window.__events.length = 0');

  for (const [host, back] of [
    // The site's sibling, parent and child: one registrable domain, other hosts.
    [site, 'forum.site.localhost'],
    [site, 'site.localhost'],
    [site, `auth.${site}`],
    ['site.localhost', site],
    // A name that holds the site's, or another domain under localhost.
    [site, 'evilservers.site.localhost'],
    ['site.localhost', 'evilsite.localhost'],
    ['site.localhost', 'other.localhost'],
    // localhost, its addresses and the names under it.
    ['localhost', '127.0.0.1'],
    ['localhost', 'site.localhost'],
    ['127.0.0.1', 'localhost'],
  ]) {
    const what = `${back} for ${host}`;
    await invoke('close_window', { windowLabel: 'steam_login' });
    await loginWindow(false);
    const logStart = app.stdout().length;
    askedOnRoad.length = 0;
    await invoke('open_steam_login', { loginUrl: login(host, back) });
    const line = `[Login] Callback refused: sent from ${back}, not from the sign-in's site ${host}\n`;
    await until(() => app.stdout().slice(logStart).includes(line), `${what}: the refusal line`);
    await quietPeriod(500);
    assert.deepEqual(await events(), [], what);
    assert.ok(askedOnRoad.includes(`${back}:${port}/auth/callback?code=granted`), what);
    assert.doesNotMatch(app.stdout().slice(logStart), /Emitting|code=granted|site-token/, what);
    await loginWindow();
  }
});
