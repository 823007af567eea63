// The embedded page under its policy, and the shell services as the page reaches them.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createSocket } from 'node:dgram';
import { createServer } from 'node:http';
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  attachProgram,
  launchProgram,
  makeRunDir,
  openedLinks,
  openedLinksWithUmask,
  programProcessesWith,
  until,
  webProcessesOf,
} from './lib/harness.mjs';

const RULE = String.raw`^((mailto:\w+)|(tel:\w+)|(https?://\w+)|(steam(china)?://\w+)).+$`;

let app;
let site;
let siteUrl;
before(async () => {
  // A loopback site that sets a cookie and tells which cookies it got.
  site = createServer((req, res) => {
    if (req.url === '/set') res.setHeader('Set-Cookie', 'session=kept; Max-Age=3600; Path=/');
    if (req.url === '/set-late') res.setHeader('Set-Cookie', 'late=kept; Max-Age=3600; Path=/');
    res.setHeader('Content-Type', 'application/json');
    res.end(JSON.stringify({ method: req.method, cookie: req.headers.cookie ?? null, custom: req.headers['x-test'] ?? null }));
  });
  await new Promise((r) => site.listen(0, '127.0.0.1', r));
  siteUrl = `http://127.0.0.1:${site.address().port}`;
  app = await launchProgram();
});
after(async () => {
  await app?.quit();
  site?.close();
});

function fetchThroughShell(program, url, extra = {}) {
  return program.invoke('plugin:http|fetch', { method: 'GET', url, headers: [], body: null, connectTimeout: null, redirect: null, ...extra });
}

function bodyOf(answer) {
  return JSON.parse(Buffer.from(answer.value.body, 'base64').toString('utf8'));
}

test('the page mounts from the embedded assets and its policy refuses an inline script', async () => {
  assert.ok(await app.waitFor('return document.getElementById("root").childElementCount > 0'));
  const outcome = await app.executeAsync(`const done = arguments[0];
    document.addEventListener('securitypolicyviolation', (e) => done({ violated: e.violatedDirective }), { once: true });
    window.__inlineRan = false;
    const s = document.createElement('script');
    s.textContent = 'window.__inlineRan = true;';
    document.head.appendChild(s);
    setTimeout(() => done({ ran: window.__inlineRan }), 2000);`);
  assert.match(outcome.violated ?? '', /^script-src/);
});

test('fetch through the HTTP service passes method, headers and status, and keeps cookies across a restart', async () => {
  const runDir = makeRunDir();
  let program = await launchProgram({ runDir });
  try {
    const set = await fetchThroughShell(program, `${siteUrl}/set`, { headers: [['X-Test', 'yes']] });
    assert.equal(set.ok, true, JSON.stringify(set));
    assert.equal(set.value.status, 200);
    assert.deepEqual(bodyOf(set), { method: 'GET', cookie: null, custom: 'yes' });
    const echo = await fetchThroughShell(program, `${siteUrl}/echo`, { method: 'POST', body: Buffer.from('{}').toString('base64') });
    assert.deepEqual(bodyOf(echo), { method: 'POST', cookie: 'session=kept', custom: null });
    // Set just before the end, within the interval of the cookie file's saves: the end writes it.
    assert.equal((await fetchThroughShell(program, `${siteUrl}/set-late`)).ok, true);
  } finally {
    await program.quit();
  }
  const cookieFile = join(runDir, 'data', 'com.vorn.server-browser', 'webview', '.cookies');
  assert.equal(statSync(cookieFile).mode & 0o777, 0o600);
  program = await launchProgram({ runDir });
  try {
    const again = await fetchThroughShell(program, `${siteUrl}/echo`);
    assert.deepEqual(bodyOf(again).cookie.split('; ').sort(), ['late=kept', 'session=kept']);
  } finally {
    await program.quit();
    program.cleanUp();
  }
});

test('asked to stop by the session (SIGTERM), the program ends as a closed window would and keeps the cookie set just before', async () => {
  const runDir = makeRunDir();
  const program = await launchProgram({ runDir });
  // A server that never answers keeps a query running past the end, as the page's own queries may be.
  const silent = createSocket('udp4');
  await new Promise((r) => silent.bind(0, '127.0.0.1', r));
  try {
    await program.execute(`window.__VORN_IPC__.invoke('query_server_a2s', { ip: '127.0.0.1', port: arguments[0] }).catch(() => {});`, [
      String(silent.address().port),
    ]);
    assert.equal((await fetchThroughShell(program, `${siteUrl}/set-late`)).ok, true);
    process.kill(program.pid(), 'SIGTERM');
    assert.equal(await program.exitCode(), 0);
    const cookies = readFileSync(join(runDir, 'data', 'com.vorn.server-browser', 'webview', '.cookies'), 'utf8');
    assert.match(cookies, /\tlate\tkept$/m);
  } finally {
    silent.close();
    await program.quit();
    program.cleanUp();
  }
});

test('the HTTP service refuses schemes it does not speak', async () => {
  const answer = await fetchThroughShell(app, 'ftp://127.0.0.1/file');
  assert.deepEqual(answer, { ok: false, error: 'scheme ftp not supported', errorType: 'string' });
});

test('the opener admits exactly what its rule admits and hands it to the system', async () => {
  const cases = [
    ['steam://connect/1.2.3.4:27015', true],
    ['steamchina://rungame/730/76561202255233023/+connect%201.2.3.4:27015', true],
    ['http://ab', true],
    ['mailto:someone@example.org', true],
    ['steam://', false],
    ['http://a', false],
    ['file:///etc/passwd', false],
    ['javascript:alert(1)', false],
    ['ftp://host.example/x', false],
    ['https://example.org/\nsecond-line', false],
  ];
  for (const [url, admitted] of cases) {
    const answer = await app.invoke('plugin:opener|open_url', { url });
    if (admitted) assert.equal(answer.ok, true, `${url}: ${JSON.stringify(answer)}`);
    else
      assert.deepEqual(answer, {
        ok: false,
        error: `Scoped command argument at position 0 was found, but failed regex validation ${RULE}`,
        errorType: 'string',
      }, url);
  }
  const wanted = cases.filter(([, admitted]) => admitted).map(([url]) => url);
  await until(() => wanted.every((url) => openedLinks(app.runDir).includes(url)), `${wanted} at the system handler`);
});

test('a link with a NUL is refused, never handed to the system cut short at it', async () => {
  const before = openedLinks(app.runDir).length;
  for (const url of ['http://ab\u0000/after-nul', 'http://a\u0000x', 'steam://connect/127.0.0.1:1\u0000+quit']) {
    assert.deepEqual(await app.invoke('plugin:opener|open_url', { url }), {
      ok: false,
      error: 'Scoped command argument at position 0 was found, but holds a NUL character',
      errorType: 'string',
    }, JSON.stringify(url));
  }
  // A refused link starts no handler: once this one has come, it is the only new one.
  const marker = 'https://example.org/after-the-nul-links';
  assert.equal((await app.invoke('plugin:opener|open_url', { url: marker })).ok, true);
  await until(() => openedLinks(app.runDir).includes(marker), 'the marker link at the system handler');
  assert.deepEqual(openedLinks(app.runDir).slice(before), [marker]);
});

test('a target=_blank link and window.open in main go to the system, never into the app', async () => {
  await app.execute(`const a = document.createElement('a');
    a.href = 'https://example.org/blank-link'; a.target = '_blank'; a.textContent = 'x';
    document.body.appendChild(a); a.click(); a.remove();
    window.__opened = window.open('https://example.org/window-open');`);
  const wanted = ['https://example.org/blank-link', 'https://example.org/window-open'];
  await until(() => wanted.every((url) => openedLinks(app.runDir).includes(url)), `${wanted} at the system handler`);
  assert.equal(await app.execute('return window.__opened'), null);
  assert.equal(await app.execute('return location.href'), 'vorn://app/index.html');
  assert.equal((await app.windowHandles()).length, 1);
});

async function restartedWith(marker) {
  return until(() => programProcessesWith(marker)[0], 'the restarted process');
}

test('restart starts the program again with the same arguments and the old one exits 0', async () => {
  const marker = `--e2e-marker=${process.pid}-${Date.now()}`;
  const program = await launchProgram({ args: [marker, 'second argument'] });
  try {
    program.invoke('plugin:process|restart', {}, { settleMs: 2000 }).catch(() => {});
    assert.equal(await program.exitCode(15_000), 0);
    const restarted = await restartedWith(marker);
    assert.deepEqual(restarted.args.slice(1), ['--automation', marker, 'second argument']);
    process.kill(restarted.pid, 'SIGTERM');
  } finally {
    await program.quit();
    program.cleanUp();
  }
});

// Runs the program, hands one link to the system, restarts it and hands another from the restarted
// run: what `handled()` read at the end. `look` sees the first and the restarted program on the way.
async function linksAcrossARestart({ marker, runDir, env = {}, handled, look = {} }) {
  const first = await launchProgram({ args: [marker], env, runDir });
  let restarted;
  let second;
  try {
    await look.first?.(first);
    const before = 'steam://connect/127.0.0.1:1';
    assert.equal((await first.invoke('plugin:opener|open_url', { url: before })).ok, true);
    await until(() => handled().some(([, link]) => link === before), 'the first run\'s link');
    first.invoke('plugin:process|restart', {}, { settleMs: 2000 }).catch(() => {});
    assert.equal(await first.exitCode(15_000), 0);

    restarted = await restartedWith(marker);
    assert.ok(restarted.target, 'the restarted program has no automation server');
    second = await attachProgram({ target: restarted.target, runDir });
    await look.restarted?.(restarted);
    const after = 'steam://connect/127.0.0.1:2';
    assert.equal((await second.invoke('plugin:opener|open_url', { url: after })).ok, true);
    await until(() => handled().some(([, link]) => link === after), 'the restarted run\'s link');
    return handled();
  } finally {
    await second?.quit();
    if (restarted) {
      try {
        process.kill(restarted.pid, 'SIGTERM');
      } catch {}
    }
    await first.quit();
    first.cleanUp();
  }
}

test('after a restart the system handler still starts with the umask the user started the program with', async () => {
  const runDir = makeRunDir();
  const links = await linksAcrossARestart({
    marker: `--e2e-umask=${process.pid}-${Date.now()}`,
    runDir,
    env: { VORN_E2E_UMASK: '027' },
    handled: () => openedLinksWithUmask(runDir),
  });
  assert.deepEqual(links, [['0027', 'steam://connect/127.0.0.1:1'], ['0027', 'steam://connect/127.0.0.1:2']]);
});

const DRAWING = 'WEBKIT_SKIA_ENABLE_CPU_RENDERING';

// The run's test handler, made to write down the drawing variable it was started with: [[value, link]].
function recordDrawingAtTheHandler(runDir) {
  const log = join(runDir, 'opened-drawing.log');
  writeFileSync(join(runDir, 'test-opener.sh'),
    ['#!/bin/sh', `printf '%s %s\\n' "\${${DRAWING}-unset}" "$1" >> '${log}'`, ''].join('\n'), { mode: 0o755 });
  return () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean).map((line) => line.split(' ')) : []);
}

/** The drawing variable in the environment a process was started with; undefined when it had none. */
function drawingOf(pid) {
  const entry = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').find((e) => e.startsWith(`${DRAWING}=`));
  return entry?.slice(DRAWING.length + 1);
}

// Runs the program (with `userValue` as the user's own drawing variable, or none), hands one link to
// the system, restarts, and hands another from the restarted run: what the handlers, the restarted
// program and the web processes of both runs were started with.
async function drawingAcrossARestart(userValue) {
  const runDir = makeRunDir();
  const seen = {};
  seen.handlers = await linksAcrossARestart({
    marker: `--e2e-drawing=${process.pid}-${Date.now()}`,
    runDir,
    env: userValue === undefined ? {} : { [DRAWING]: userValue },
    handled: recordDrawingAtTheHandler(runDir),
    look: {
      first: async (first) => {
        seen.webProcess = drawingOf(await until(() => webProcessesOf(first.pid())[0], 'the first run\'s web process'));
      },
      restarted: async (restarted) => {
        seen.restarted = drawingOf(restarted.pid);
        seen.restartedWebProcess = drawingOf(await until(() => webProcessesOf(restarted.pid)[0], 'the restarted run\'s web process'));
      },
    },
  });
  return seen;
}

test('the drawing choice the program makes for its web processes reaches neither the system handler nor the restarted program', async (t) => {
  const seen = await drawingAcrossARestart(undefined);
  if (seen.webProcess === undefined) {
    t.skip('this display has a hardware GL, so the program leaves the drawing variable unset');
    return;
  }
  assert.equal(seen.webProcess, '1');
  assert.deepEqual(seen.handlers, [['unset', 'steam://connect/127.0.0.1:1'], ['unset', 'steam://connect/127.0.0.1:2']]);
  assert.equal(seen.restarted, undefined, 'the restarted program is started without the first run\'s choice');
  assert.equal(seen.restartedWebProcess, '1', 'the restarted program makes its own choice again');
});

test('a drawing variable the user set passes on to the system handler and the restarted program', async () => {
  const seen = await drawingAcrossARestart('1');
  assert.deepEqual(seen, {
    webProcess: '1',
    restarted: '1',
    restartedWebProcess: '1',
    handlers: [['1', 'steam://connect/127.0.0.1:1'], ['1', 'steam://connect/127.0.0.1:2']],
  });
});
