// A window whose web process ends (a crash, the memory limit, a kill) in the real program under
// Xvfb: its page is loaded again, afresh and never by posting its form again, and a page that keeps
// ending is left stopped, with nothing running in it, until a command opens the window anew.
//
// The driver ends its session when a page it drives loses its web process, while the program goes
// on: each check after such an end is made through a new session on the same program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { FORUM_PORT, FORUM_URL, SITE_PORT, attachProgram, launchProgram, programProcessesWith, quietPeriod, until, webProcessesOf } from './lib/harness.mjs';
import { startSampleSite } from '../../tools/sample-site/site.mjs';
import { LOGIN_PATH, startSampleForum } from '../../tools/sample-forum/forum.mjs';

const marker = `--e2e-web-process-end=${process.pid}-${Date.now()}`;
let launched;
let app;
let site;
let forum;
// Answers a moment after it is asked, so that a call is in flight when its page ends.
let slow;
let slowAsked = 0;
let slowAnswered = 0;
// A sign-in provider: a password form, the page it posts to, and plain pages.
let provider;
let providerUrl;
const providerRequests = [];
const CALLBACK = 'tamel://auth/callback?token=tok-after-stop&user_id=5&username=u&provider=steam';
before(async () => {
  provider = createServer(async (req, res) => {
    let body = '';
    for await (const chunk of req) body += chunk;
    const path = new URL(req.url, 'http://127.0.0.1').pathname;
    providerRequests.push({ method: req.method, path, body });
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
    if (path === '/form')
      res.end('<!doctype html><title>Sign in</title><form method="post" action="/posted"><input name="password" value="hunter2"></form>');
    else if (path === '/posted') res.end(`<!doctype html><title>Posted</title><p id="posted">${req.method} ${body}</p>`);
    else res.end(`<!doctype html><title>Provider ${path}</title><p id="page">${path}</p>`);
  });
  await new Promise((r) => provider.listen(0, '127.0.0.1', r));
  providerUrl = `http://127.0.0.1:${provider.address().port}`;
  slow = createServer((req, res) => {
    slowAsked++;
    setTimeout(() => {
      res.end('late');
      slowAnswered++;
    }, 1500);
  });
  await new Promise((r) => slow.listen(0, '127.0.0.1', r));
  site = await startSampleSite({ port: SITE_PORT, count: 20, seed: 5, lifetimeMs: 300_000 });
  forum = await startSampleForum({ port: FORUM_PORT });
  launched = await launchProgram({ args: [marker] });
  app = launched;
  mainHandle = await app.windowHandle();
});
after(async () => {
  if (app !== launched) app?.driver.kill('SIGKILL');
  try {
    process.kill(launched.pid(), 'SIGTERM');
  } catch {}
  await launched?.quit();
  launched?.cleanUp();
  await site?.close();
  await forum?.close();
  slow?.close();
  provider?.close();
});

/** Whether the driver could switch to the window: false for one that is going away. */
const switched = (handle) => app.switchToWindow(handle).then(
  () => true,
  () => false,
);

/**
 * A new session on the program, in place of one a page's end ended, switched to main; the blank
 * window the session brings is closed again, so that the only web processes the next kills can
 * meet are those of the windows under test. Left open, its process would be ended as well: the
 * program loads its page again in a process that the next kill may meet before it has told the
 * program its id (WebKit then aborts the program), and an end of it told late ends the next session.
 */
async function driveAgain() {
  if (app !== launched) app.driver.kill('SIGKILL');
  const [program] = programProcessesWith(marker);
  if (!program) throw new Error(`the program has ended; its last words: ${launched.stderr().trim().split('\n').slice(-3).join(' | ')}`);
  app = await attachProgram({ target: program.target, runDir: launched.runDir, waitForPage: false });
  const blank = await app.windowHandle();
  // Its page answers once its web process runs; closed before that, the process could end mid-start.
  await until(() => app.execute('return location.href === "about:blank"').catch(() => false), "the session's own window");
  await app.closeWindow();
  // Main is the one showing the embedded page.
  mainHandle = await until(async () => {
    for (const handle of (await app.windowHandles()).filter((h) => h !== blank)) {
      // A window whose page ended may be listed a moment longer than it can be switched to.
      if (!(await switched(handle))) continue;
      if (await app.execute('return location.href === "vorn://app/index.html" && document.readyState === "complete" && !!window.__VORN_IPC__').catch(() => false))
        return handle;
    }
    return null;
  }, 'main in the new session');
}

let mainHandle;
const toMain = () => app.switchToWindow(mainHandle);

/**
 * Switches to the window whose page makes `probe` (a script) answer true and answers its handle.
 * Waits `timeoutMs` for one; then fails, or with `orNull` answers null, back on main.
 */
async function windowWhere(probe, what, { timeoutMs = 30_000, orNull = false } = {}) {
  const main = mainHandle ?? (await app.windowHandle());
  const find = async () => {
    for (const handle of await app.windowHandles()) {
      if (!(await switched(handle))) continue;
      if ((await app.execute(probe).catch(() => false)) === true) return handle;
    }
    await app.switchToWindow(main);
    return null;
  };
  try {
    return await until(find, what, timeoutMs);
  } catch (e) {
    await app.switchToWindow(main);
    if (orNull) return null;
    throw e;
  }
}

/** A probe for a window that shows `url`, loaded and on screen, and whose `script` answers true. */
const shows = (url, script = 'true') =>
  `return location.href === ${JSON.stringify(url)} && document.readyState === 'complete' && document.visibilityState === 'visible' &&
    innerWidth > 0 && (${script})`;

/** The web processes of the program that were not there before (`own`) and have not been ended. */
function processesBeyond(own, ended = []) {
  return until(() => {
    const added = webProcessesOf(app.pid()).filter((pid) => !own.includes(pid) && !ended.includes(pid));
    return added.length ? added : null;
  }, 'a web process of the window');
}

/**
 * Ends the web process of window `label` (the one beyond `own`) until its page is stopped, and
 * answers the processes ended; after each end but the last, its page is loaded again (`loads`).
 */
async function endUntilStopped(label, own, loads, ended = []) {
  for (;;) {
    const before = { ends: endLines(label).length, loads: loads() };
    const processes = await processesBeyond(own, ended);
    kill(processes);
    ended = [...ended, ...processes];
    await until(() => endLines(label).length > before.ends, `the end of window ${label} told`);
    if (/it is not loaded again$/.test(endLines(label).at(-1))) return ended;
    await until(() => loads() > before.loads, `window ${label} loaded again`);
  }
}

/** Keeps main's events from here on; main's page outlives the sessions, and so does its listener. */
async function listenForEvents() {
  await app.execute(`window.__events = [];
    if (!window.__listening) window.addEventListener('vorn-shell-event', (e) => window.__events.push(e.detail));
    window.__listening = true;`);
}

/** Until no window shows a page whose address begins with `prefix`. */
async function noWindowAt(prefix, what) {
  await until(async () => (await windowWhere(`return location.href.startsWith(${JSON.stringify(prefix)})`, what, { timeoutMs: 500, orNull: true })) === null, what);
  await toMain();
}

const tokenEvents = () => app.execute('return window.__events.filter((e) => e.event === "login-token-ready").length');
const providerCount = (method, path) => providerRequests.filter((r) => r.method === method && r.path === path).length;

function kill(pids) {
  for (const pid of pids) process.kill(pid, 'SIGKILL');
}

const listRequests = () => site.control.requests().filter((r) => r.method === 'GET' && r.path.startsWith('/api/servers?')).length;
const forumRequests = (path) => forum.requests().filter((r) => r.method === 'GET' && r.path === path).length;
const endLines = (label) => app.stderr().split('\n').filter((l) => l.startsWith(`[Shell] the page of window ${label} ended`));


test('main: a killed web process is replaced, the page loads again and asks for the list, and calls answer', async () => {
  await until(() => listRequests() > 0, 'the first list request');
  const listed = listRequests();
  const ended = webProcessesOf(app.pid());
  assert.ok(ended.length > 0, 'no web process under the program');
  // Its answer comes when the page that asked is gone, and goes to nobody.
  await app.execute(`window.__VORN_IPC__.invoke('plugin:http|fetch', { method: 'GET', url: arguments[0], headers: [], body: null,
    connectTimeout: null, redirect: null }).catch(() => {});`, [`http://127.0.0.1:${slow.address().port}/in-flight`]);
  await until(() => slowAsked === 1, 'the call in flight at its server');
  kill(ended);

  await until(() => webProcessesOf(app.pid()).some((pid) => !ended.includes(pid)), 'a new web process');
  await until(() => listRequests() > listed, 'the list asked for again');
  await until(() => slowAnswered === 1, 'the call in flight answered by its server');
  await driveAgain();
  assert.deepEqual(await app.invoke('has_stored_credentials'), { ok: true, value: false });
  assert.deepEqual(endLines('main'), ['[Shell] the page of window main ended (crashed); loading it again']);
});

test('a browser window loads its last address again, and after three ends within a minute stays stopped while main goes on', async () => {
  const own = webProcessesOf(app.pid());
  const label = 'e2e-ends';
  const open = (path) => app.invoke('open_url_in_browser_window', { windowLabel: label, url: `${FORUM_URL}${path}`, title: 'Ends' });
  assert.deepEqual(await open('/thread/1'), { ok: true, value: null });
  await until(() => forumRequests('/thread/1') > 0, 'the first address');
  // The window's last address, not the one it opened with, is what comes back.
  assert.deepEqual(await open('/thread/2'), { ok: true, value: null });
  await until(() => forumRequests('/thread/2') > 0, 'the second address');
  // Asked for is not yet shown: a page that ends while it loads comes back at the address it showed.
  assert.ok(await windowWhere(shows(`${FORUM_URL}/thread/2`), 'the second address shown'));
  await toMain();

  let windowProcesses = await until(() => {
    const added = webProcessesOf(app.pid()).filter((pid) => !own.includes(pid));
    return added.length ? added : null;
  }, "the window's web process");
  for (const end of [1, 2]) {
    const loads = forumRequests('/thread/2');
    kill(windowProcesses);
    await until(() => forumRequests('/thread/2') > loads, `the last address loaded again after end ${end}`);
    const ended = windowProcesses;
    windowProcesses = await until(() => {
      const added = webProcessesOf(app.pid()).filter((pid) => !own.includes(pid) && !ended.includes(pid));
      return added.length ? added : null;
    }, `the window's web process after end ${end}`);
  }
  const loads = forumRequests('/thread/2');
  kill(windowProcesses);
  await until(() => endLines(label).length === 3, 'the third end told');
  await quietPeriod(2000);
  assert.equal(forumRequests('/thread/2'), loads, 'loaded again after the third end');
  assert.equal(forumRequests('/thread/1'), 1);
  assert.deepEqual(endLines(label), [
    `[Shell] the page of window ${label} ended (crashed); loading it again`,
    `[Shell] the page of window ${label} ended (crashed); loading it again`,
    `[Shell] the page of window ${label} ended (crashed) for the third time within a minute; it is not loaded again`,
  ]);
  assert.deepEqual(webProcessesOf(app.pid()).filter((pid) => !own.includes(pid)), []);
  await driveAgain();
  assert.deepEqual(await app.invoke('has_stored_credentials'), { ok: true, value: false });
  // Nothing of the stopped window's page is left to drive.
  assert.equal(await windowWhere(`return location.href.startsWith(${JSON.stringify(FORUM_URL)})`, 'a forum page', { timeoutMs: 2000, orNull: true }), null);

  // The next command opens a working window in its place, on screen.
  assert.deepEqual(await open('/thread/3'), { ok: true, value: null });
  assert.ok(await windowWhere(shows(`${FORUM_URL}/thread/3`, 'document.getElementById("thread").textContent === "Thread 3"'), 'the new window'));
  assert.equal(forumRequests('/thread/3'), 1);
  await toMain();
  assert.deepEqual(await app.invoke('close_window', { windowLabel: label }), { ok: true, value: null });
  await noWindowAt(FORUM_URL, 'the window closed');
});

test("the forum window's page ended on its login answer: the address is loaded afresh and the forum sees one post", async () => {
  const own = webProcessesOf(app.pid());
  const posts = () => forum.requests().filter((r) => r.method === 'POST' && r.path === LOGIN_PATH);
  const gets = () => forum.requests().filter((r) => r.method === 'GET' && r.path === LOGIN_PATH).length;
  assert.deepEqual(await app.invoke('open_forum_with_login', { uid: '7', auth: 'auth-7' }), { ok: true, value: null });
  assert.ok(await windowWhere(shows(`${FORUM_URL}${LOGIN_PATH}`, '!!document.getElementById("tamel-tab-bar")'), 'the answer page'));
  await toMain();
  assert.equal(posts().length, 1);
  let ended = await processesBeyond(own);
  kill(ended);

  await until(() => gets() === 1 || posts().length > 1, 'the answer address asked for again');
  assert.equal(posts().length, 1, 'the login form posted again');
  await until(() => endLines('forum').length === 1, 'the end told');
  await driveAgain();
  assert.ok(
    await windowWhere(shows(`${FORUM_URL}${LOGIN_PATH}`, 'document.getElementById("welcome").textContent === "Welcome back, user 7"'), 'the page again'),
  );
  assert.deepEqual(
    posts().map((r) => r.form),
    [
      [
        ['uid', '7'],
        ['auth', 'auth-7'],
      ],
    ],
  );
  assert.deepEqual(endLines('forum'), ['[Shell] the page of window forum ended (crashed); loading it again']);
  await toMain();

  // Stopped, the window answers the forum commands with a working window in its place.
  ended = await endUntilStopped('forum', own, gets, ended);
  await driveAgain();
  assert.deepEqual(endLines('forum').length, 3);
  assert.deepEqual(await app.invoke('forum_get_url'), { ok: true, value: `${FORUM_URL}${LOGIN_PATH}` });
  const loads = gets();
  assert.deepEqual(await app.invoke('forum_reload'), { ok: true, value: null });
  assert.ok(await windowWhere(shows(`${FORUM_URL}${LOGIN_PATH}`, '!!document.getElementById("welcome")'), 'the new forum window'));
  assert.equal(gets(), loads + 1);
  await toMain();
  ended = await endUntilStopped('forum', own, gets, ended);
  await driveAgain();
  assert.deepEqual(await app.invoke('forum_navigate', { url: `${FORUM_URL}/thread/4` }), { ok: true, value: null });
  assert.ok(await windowWhere(shows(`${FORUM_URL}/thread/4`, '!!document.getElementById("tamel-tab-bar")'), 'the navigated window'));
  assert.equal(forumRequests('/thread/4'), 1);
  await toMain();
  await endUntilStopped('forum', own, () => forumRequests('/thread/4'), ended);
  await driveAgain();
  assert.deepEqual(await app.invoke('open_forum_with_login', { uid: '8', auth: 'auth-8' }), { ok: true, value: null });
  assert.ok(
    await windowWhere(shows(`${FORUM_URL}${LOGIN_PATH}`, 'document.getElementById("welcome").textContent === "Welcome back, user 8"'), 'the login again'),
  );
  assert.deepEqual(
    posts().map((r) => r.form[0]),
    [
      ['uid', '7'],
      ['uid', '8'],
    ],
  );
  assert.equal(endLines('forum').length, 9);
  await toMain();
  assert.deepEqual(await app.invoke('close_window', { windowLabel: 'forum' }), { ok: true, value: null });
  await noWindowAt(FORUM_URL, 'the forum window closed');
});

test('a sign-in page that posted a password form is loaded afresh after its end, and the password is not posted again', async () => {
  const own = webProcessesOf(app.pid());
  assert.deepEqual(await app.invoke('open_steam_login', { loginUrl: `${providerUrl}/form` }), { ok: true, value: null });
  assert.ok(await windowWhere(shows(`${providerUrl}/form`), 'the form'));
  await app.execute('document.forms[0].submit()');
  assert.ok(await windowWhere(shows(`${providerUrl}/posted`), 'the posted page'));
  await toMain();
  kill(await processesBeyond(own));

  await until(() => providerCount('GET', '/posted') === 1 || providerCount('POST', '/posted') > 1, 'the posted page asked for again');
  assert.equal(providerCount('POST', '/posted'), 1, 'the password posted again');
  await driveAgain();
  assert.ok(await windowWhere(shows(`${providerUrl}/posted`, 'document.getElementById("posted").textContent === "GET "'), 'the page again'));
  assert.deepEqual(
    providerRequests.filter((r) => r.method === 'POST'),
    [{ method: 'POST', path: '/posted', body: 'password=hunter2' }],
  );
  assert.deepEqual(endLines('steam_login'), ['[Shell] the page of window steam_login ended (crashed); loading it again']);
  await toMain();
  assert.deepEqual(await app.invoke('close_window', { windowLabel: 'steam_login' }), { ok: true, value: null });
  await noWindowAt(providerUrl, 'the sign-in window closed');
});

test('a stopped sign-in window runs nothing; open_steam_login opens a working one in its place, which signs in once', async () => {
  const own = webProcessesOf(app.pid());
  const ends = endLines('steam_login').length;
  assert.deepEqual(await app.invoke('open_steam_login', { loginUrl: `${providerUrl}/login` }), { ok: true, value: null });
  await until(() => providerCount('GET', '/login') === 1, 'the sign-in page');
  await endUntilStopped('steam_login', own, () => providerCount('GET', '/login'));
  assert.equal(endLines('steam_login').length, ends + 3);
  assert.match(endLines('steam_login').at(-1), /for the third time within a minute; it is not loaded again$/);
  await driveAgain();
  await listenForEvents();

  // Whatever still answers in place of the stopped window's page, a callback from it emits nothing.
  for (const handle of (await app.windowHandles()).filter((h) => h !== mainHandle)) {
    await app.switchToWindow(handle);
    await app.execute(`location.href = ${JSON.stringify(CALLBACK)}`).catch(() => {});
    await app.navigate(CALLBACK).catch(() => {});
  }
  await toMain();
  await quietPeriod(1500);
  assert.equal(await tokenEvents(), 0);
  assert.equal(providerCount('GET', '/login'), 3);

  const opened = webProcessesOf(app.pid());
  assert.deepEqual(await app.invoke('open_steam_login', { loginUrl: `${providerUrl}/welcome` }), { ok: true, value: null });
  assert.ok(await windowWhere(shows(`${providerUrl}/welcome`), 'the new sign-in window on screen'));
  await toMain();
  // A new window: its ends are counted anew, so an end now loads the page again.
  kill(await processesBeyond(opened));
  await until(() => providerCount('GET', '/welcome') === 2, 'the new window loaded again');
  assert.equal(endLines('steam_login').at(-1), '[Shell] the page of window steam_login ended (crashed); loading it again');
  await driveAgain();
  await listenForEvents();
  assert.ok(await windowWhere(shows(`${providerUrl}/welcome`), 'the page again'));
  await app.execute(`location.href = ${JSON.stringify(CALLBACK)}`);
  await toMain();
  await until(async () => (await tokenEvents()) > 0, 'login-token-ready');
  await noWindowAt(providerUrl, 'the sign-in window closed after its callback');
  await quietPeriod(1000);
  assert.equal(await tokenEvents(), 1);
});
