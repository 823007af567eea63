// Drives the real program under Xvfb through WebKitWebDriver.
//
//   const app = await launchProgram();
//   const answer = await app.invoke('query_server_a2s', { ip: '127.0.0.1', port: '27015' });
//   // answer is { ok: true, value } or { ok: false, error }
//   await app.quit();
//
// Each launch gets its own XDG folders; nothing touches the real home. The build folder is that of
// VORN_BINARY (default build/); its addresses.json names the site, forum and update addresses the
// program was built with (SITE_URL, FORUM_URL, UPDATE_URL below), where the tests start their
// loopback servers. Every time-out here grows with VORN_TEST_TIMEOUT_FACTOR (default 1).

import { spawn } from 'node:child_process';
import {
  mkdtempSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  readlinkSync,
  realpathSync,
  existsSync,
  chmodSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { createServer } from 'node:net';
import { fileURLToPath } from 'node:url';
import { buildAddresses } from '../../../tools/lib/build-addresses.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const projectRoot = resolve(here, '../../..');
export const programBinary = resolve(process.env.VORN_BINARY ?? join(projectRoot, 'build', 'vorn-server-browser'));
export const buildDir = dirname(programBinary);
const screenshotDir = join(buildDir, 'test-results', 'e2e');
const launcher = join(here, 'launch.sh');

/** How much longer than on an idle machine every wait may take; the runner raises it on a busy one. */
export const TIMEOUT_FACTOR = Math.max(1, Number(process.env.VORN_TEST_TIMEOUT_FACTOR) || 1);
/** A time-out of `ms` on an idle machine, stretched by the factor. */
export const scaled = (ms) => Math.round(ms * TIMEOUT_FACTOR);

/** The addresses the program under test was built with, and their ports. */
export const ADDRESSES = buildAddresses(buildDir);
export const SITE_URL = ADDRESSES.site;
export const FORUM_URL = ADDRESSES.forum;
export const UPDATE_URL = ADDRESSES.update;
export const SITE_PORT = Number(new URL(SITE_URL).port);
export const FORUM_PORT = Number(new URL(FORUM_URL).port);
export const UPDATE_PORT = Number(new URL(UPDATE_URL).port);

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

/**
 * For a check that something did NOT happen, where no event marks its absence: waits `ms`,
 * stretched by the factor, so that on a loaded machine a fault still has the time to show.
 */
export function quietPeriod(ms) {
  return sleep(scaled(ms));
}

/** Asks `probe` every 100 ms until it answers something truthy, which it returns. */
export async function until(probe, what, timeoutMs = 30_000) {
  const end = Date.now() + scaled(timeoutMs);
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

export async function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

const OPENED_SCHEMES = ['http', 'https', 'mailto', 'tel', 'steam', 'steamchina'];

/**
 * Fresh XDG folders for one run, as the program and WebKit expect them, with a test handler that
 * takes every link the program hands to the system and writes it to `opened.log` (no real browser
 * or Steam ever starts).
 */
export function makeRunDir(existing) {
  const dir = existing ?? mkdtempSync(join(tmpdir(), 'vorn-e2e-'));
  for (const sub of ['data/applications', 'cache', 'config', 'runtime']) mkdirSync(join(dir, sub), { recursive: true });
  chmodSync(join(dir, 'runtime'), 0o700);
  const opener = join(dir, 'test-opener.sh');
  const script = ['#!/bin/sh', `printf '%s\\n' "$1" >> '${join(dir, 'opened.log')}'`,
    `printf '%s %s\\n' "$(umask)" "$1" >> '${join(dir, 'opened-umask.log')}'`, ''].join('\n');
  writeFileSync(opener, script, { mode: 0o755 });
  writeFileSync(
    join(dir, 'data/applications/vorn-test-opener.desktop'),
    ['[Desktop Entry]', 'Type=Application', 'Name=Test opener', `Exec=${opener} %u`, 'NoDisplay=true',
      `MimeType=${OPENED_SCHEMES.map((s) => `x-scheme-handler/${s};`).join('')}`, ''].join('\n'),
  );
  writeFileSync(
    join(dir, 'config/mimeapps.list'),
    ['[Default Applications]', ...OPENED_SCHEMES.map((s) => `x-scheme-handler/${s}=vorn-test-opener.desktop`), ''].join('\n'),
  );
  return dir;
}

/** The links the program handed to the system's handler so far. */
export function openedLinks(runDir) {
  const file = join(runDir, 'opened.log');
  return existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
}

/** The links handed to the system's handler so far, each with the umask the handler started with: [[mask, link]]. */
export function openedLinksWithUmask(runDir) {
  const file = join(runDir, 'opened-umask.log');
  if (!existsSync(file)) return [];
  return readFileSync(file, 'utf8')
    .split('\n')
    .filter(Boolean)
    .map((line) => [line.slice(0, line.indexOf(' ')), line.slice(line.indexOf(' ') + 1)]);
}

/**
 * The running processes of the program (not its launcher) whose arguments include `argument` (a
 * marker the test passed), each with its arguments and the address of its automation server when
 * it has one.
 */
export function programProcessesWith(argument) {
  const binary = realpathSync(programBinary);
  const found = [];
  for (const pid of readdirSync('/proc').filter((e) => /^\d+$/.test(e))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) !== binary) continue;
      const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean);
      if (!args.includes(argument)) continue;
      const environment = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
      const inspector = environment.find((e) => e.startsWith('WEBKIT_INSPECTOR_SERVER='));
      found.push({ pid: Number(pid), args, target: inspector?.slice('WEBKIT_INSPECTOR_SERVER='.length) ?? null });
    } catch {}
  }
  return found;
}

/** The ids of the web processes the program with process id `root` started, at any depth below it. */
export function webProcessesOf(root) {
  const parents = new Map();
  const names = new Map();
  const ended = new Set();
  for (const entry of readdirSync('/proc').filter((e) => /^\d+$/.test(e))) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      names.set(Number(entry), stat.slice(stat.indexOf('(') + 1, close));
      const [state, parent] = stat.slice(close + 2).split(' ');
      parents.set(Number(entry), Number(parent));
      // One that has ended but is not yet reaped runs no page.
      if (state === 'Z' || state === 'X') ended.add(Number(entry));
    } catch {}
  }
  const under = (pid) => {
    for (let p = parents.get(pid); p; p = parents.get(p)) if (p === root) return true;
    return false;
  };
  // The kernel keeps 15 characters of a name.
  return [...names].filter(([pid, name]) => name === 'WebKitWebProces' && !ended.has(pid) && under(pid)).map(([pid]) => pid);
}

/** Removes a run's folders, as far as it can: a web process may still be writing its caches for a moment after the program ended. */
export function removeRunDir(runDir) {
  try {
    rmSync(runDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  } catch {}
}

export function runEnvironment(runDir, extra = {}) {
  return {
    ...process.env,
    XDG_DATA_HOME: join(runDir, 'data'),
    XDG_CACHE_HOME: join(runDir, 'cache'),
    XDG_CONFIG_HOME: join(runDir, 'config'),
    XDG_RUNTIME_DIR: join(runDir, 'runtime'),
    GSETTINGS_BACKEND: 'memory',
    NO_AT_BRIDGE: '1',
    VORN_E2E_RUN_DIR: runDir,
    VORN_E2E_BINARY: programBinary,
    ...extra,
  };
}

/** Errors the driver gives when a script's document went away under it. */
function isNavigationRace(error) {
  const kind = error?.webdriver?.error;
  return kind === 'no such frame' || /unload/i.test(error?.webdriver?.message ?? '');
}

async function request(method, url, body, timeoutMs = 30_000) {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), scaled(timeoutMs));
  try {
    const res = await fetch(url, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: controller.signal,
    });
    const json = await res.json();
    if (!res.ok) {
      const err = new Error(`${json.value.error}: ${json.value.message}`);
      err.webdriver = json.value;
      throw err;
    }
    return json.value;
  } finally {
    clearTimeout(timer);
  }
}

/** Runs the program directly (not under WebDriver) and waits for it to end. */
export function runProgramDirectly({ args = [], env = {}, runDir = makeRunDir(), timeoutMs = 20_000 } = {}) {
  return new Promise((resolveRun) => {
    const child = spawn(programBinary, args, { env: runEnvironment(runDir, env) });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (d) => (stdout += d));
    child.stderr.on('data', (d) => (stderr += d));
    const timer = setTimeout(() => child.kill('SIGKILL'), scaled(timeoutMs));
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      resolveRun({ code, signal, stdout, stderr, runDir });
    });
  });
}

/** How long the driver lets a script run unless a caller asks for longer. */
const SCRIPT_TIMEOUT_MS = scaled(60_000);

export class Program {
  constructor(driver, driverUrl, session, runDir) {
    this.driver = driver;
    this.driverUrl = driverUrl;
    this.session = session;
    this.runDir = runDir;
    this.base = `${driverUrl}/session/${session}`;
    this.scriptTimeoutMs = SCRIPT_TIMEOUT_MS;
  }

  /** Runs a synchronous script in the current window. */
  execute(script, args = []) {
    return request('POST', `${this.base}/execute/sync`, { script, args });
  }

  /** Runs a script whose last argument is the callback that ends it, waiting `timeoutMs` for it. */
  async executeAsync(script, args = [], timeoutMs = 20_000) {
    // The session ends a script at its own time-out, however long the caller would wait.
    if (scaled(timeoutMs) > this.scriptTimeoutMs) {
      await request('POST', `${this.base}/timeouts`, { script: scaled(timeoutMs) });
      this.scriptTimeoutMs = scaled(timeoutMs);
    }
    return request('POST', `${this.base}/execute/async`, { script, args }, timeoutMs + 5_000);
  }

  /**
   * Calls a command or a shell service through the page's bridge.
   * Answers { ok, value } or { ok: false, error, errorType }; { pending: true } when nothing came within `settleMs`.
   */
  invoke(cmd, args = {}, { settleMs = 15_000 } = {}) {
    return this.executeAsync(
      `const [cmd, args, settleMs, done] = arguments;
       if (!window.__VORN_IPC__) { done({ ok: false, error: 'no bridge', errorType: 'none' }); return; }
       const timer = setTimeout(() => done({ pending: true }), settleMs);
       window.__VORN_IPC__.invoke(cmd, args).then(
         (value) => { clearTimeout(timer); done({ ok: true, value }); },
         (e) => { clearTimeout(timer); done({ ok: false, error: typeof e === 'string' ? e : String(e), errorType: typeof e }); });`,
      [cmd, args, scaled(settleMs)],
      settleMs + 2_000,
    );
  }

  url() {
    return request('GET', `${this.base}/url`);
  }

  /** The first element matching an XPath (or CSS with `css: true`), waiting up to `timeoutMs`. */
  async find(selector, { css = false, timeoutMs = 15_000 } = {}) {
    const end = Date.now() + scaled(timeoutMs);
    for (;;) {
      try {
        const found = await request('POST', `${this.base}/element`, { using: css ? 'css selector' : 'xpath', value: selector });
        return Object.values(found)[0];
      } catch (e) {
        if (Date.now() > end) throw new Error(`no element ${selector}: ${e.message}`);
        await sleep(150);
      }
    }
  }

  /** Clicks like a user: the driver moves the pointer and presses. */
  click(element) {
    return request('POST', `${this.base}/element/${element}/click`, {});
  }

  /** Types into a field like a user. */
  type(element, text) {
    return request('POST', `${this.base}/element/${element}/value`, { text });
  }

  navigate(url) {
    return request('POST', `${this.base}/url`, { url });
  }

  windowHandles() {
    return request('GET', `${this.base}/window/handles`);
  }

  windowHandle() {
    return request('GET', `${this.base}/window`);
  }

  switchToWindow(handle) {
    return request('POST', `${this.base}/window`, { handle });
  }

  /** Makes the frame `element` (from find) the current browsing context; its parent again with `switchToParentFrame`. */
  switchToFrame(element) {
    return request('POST', `${this.base}/frame`, { id: { 'element-6066-11e4-a52e-4f735466cecf': element } });
  }

  switchToParentFrame() {
    return request('POST', `${this.base}/frame/parent`, {});
  }

  /** Opens a second window through the driver; answers its handle. */
  async newWindow() {
    const value = await request('POST', `${this.base}/window/new`, { type: 'window' });
    return value.handle;
  }

  /** Closes the current window; answers the handles still open. */
  closeWindow() {
    return request('DELETE', `${this.base}/window`);
  }

  async screenshot() {
    const base64 = await request('GET', `${this.base}/screenshot`);
    return Buffer.from(base64, 'base64');
  }

  /** Saves build/test-results/e2e/<name>.png, two frames and a moment after what the page just rendered. */
  async saveScreenshot(name) {
    await this.executeAsync('const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 300)));');
    mkdirSync(screenshotDir, { recursive: true });
    writeFileSync(join(screenshotDir, `${name}.png`), await this.screenshot());
  }

  /** Polls a side-effect-free script until it answers something truthy. */
  async waitFor(script, { timeoutMs = 15_000, intervalMs = 100 } = {}) {
    const end = Date.now() + scaled(timeoutMs);
    for (;;) {
      let value;
      try {
        value = await this.execute(script);
      } catch (e) {
        // A probe that meets a navigation (the document unloads under it) is asked again.
        if (!isNavigationRace(e) || Date.now() > end) throw e;
      }
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for: ${script}`);
      await sleep(intervalMs);
    }
  }

  /** Reloads the current page through the driver, which answers once the new document has loaded. */
  reload() {
    return request('POST', `${this.base}/refresh`, {});
  }

  stdout() {
    const file = join(this.runDir, 'stdout.log');
    return existsSync(file) ? readFileSync(file, 'utf8') : '';
  }

  stderr() {
    const file = join(this.runDir, 'stderr.log');
    return existsSync(file) ? readFileSync(file, 'utf8') : '';
  }

  /** The running program's process id, which its launcher wrote. */
  pid() {
    return Number(readFileSync(join(this.runDir, 'pid'), 'utf8').trim());
  }

  /** The program's resident memory now, in KiB. */
  residentKiB() {
    const status = readFileSync(`/proc/${this.pid()}/status`, 'utf8');
    const rss = /^VmRSS:\s+(\d+) kB$/m.exec(status);
    if (!rss) throw new Error(`no VmRSS in the status of process ${this.pid()}`);
    return Number(rss[1]);
  }

  /** The program's exit code once it has ended, or null after the time-out. */
  async exitCode(timeoutMs = 10_000) {
    const file = join(this.runDir, 'exit-code');
    const end = Date.now() + scaled(timeoutMs);
    while (Date.now() < end) {
      if (existsSync(file)) return Number(readFileSync(file, 'utf8').trim());
      await sleep(100);
    }
    return null;
  }

  /** Ends the session (the program closes its windows) and the driver. */
  async quit() {
    try {
      await request('DELETE', this.base, undefined, 10_000);
    } catch {
      // The program may already have ended.
    }
    await this.exitCode(5_000);
    this.driver.kill('SIGTERM');
    await new Promise((r) => (this.driver.exitCode !== null ? r() : this.driver.once('exit', r)));
  }

  cleanUp() {
    removeRunDir(this.runDir);
  }
}

async function startDriver(driverArgs, runDir, env) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, ...driverArgs], {
    env: runEnvironment(runDir, env),
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const output = { text: '' };
  driver.stderr.on('data', (d) => (output.text += d));
  const driverUrl = `http://127.0.0.1:${port}`;
  const ready = Date.now() + scaled(10_000);
  for (;;) {
    try {
      await request('GET', `${driverUrl}/status`, undefined, 1_000);
      return { driver, driverUrl, output };
    } catch {
      if (Date.now() > ready) {
        driver.kill('SIGKILL');
        throw new Error(`WebKitWebDriver did not start: ${output.text}`);
      }
      await sleep(100);
    }
  }
}

async function readyProgram(driver, driverUrl, sessionId, runDir, waitForPage) {
  const program = new Program(driver, driverUrl, sessionId, runDir);
  await request('POST', `${program.base}/timeouts`, { script: SCRIPT_TIMEOUT_MS, pageLoad: scaled(30_000), implicit: 0 });
  if (waitForPage) await program.waitFor('return document.readyState === "complete" && location.protocol === "vorn:"');
  return program;
}

/**
 * Starts WebKitWebDriver, which starts the program with --automation, and waits for the
 * embedded page to be shown in the main window.
 */
export async function launchProgram({ args = [], env = {}, runDir = makeRunDir(), waitForPage = true } = {}) {
  const { driver, driverUrl, output } = await startDriver([], runDir, env);
  let session;
  try {
    session = await request(
      'POST',
      `${driverUrl}/session`,
      {
        capabilities: {
          alwaysMatch: {
            browserName: 'vorn-server-browser',
            'webkitgtk:browserOptions': { binary: launcher, args: ['--automation', ...args] },
          },
        },
      },
      // A cold start on a loaded machine takes a while: the web process compiles and paints first.
      scaled(60_000),
    );
  } catch (e) {
    driver.kill('SIGKILL');
    throw new Error(`session could not start: ${e.message}; driver: ${output.text}`);
  }
  return readyProgram(driver, driverUrl, session.sessionId, runDir, waitForPage);
}

/**
 * Drives a program that was started with --automation but not by this driver (a restarted one):
 * `target` is its automation server's address (see processesWithArgument). Waits until it listens
 * and its page is shown. `quit` ends the session; the program's own exit is the caller's to see to.
 */
export async function attachProgram({ target, runDir, waitForPage = true }) {
  const { driver, driverUrl, output } = await startDriver([`--target=${target}`], runDir, {});
  const end = Date.now() + scaled(60_000);
  for (;;) {
    try {
      const session = await request('POST', `${driverUrl}/session`, { capabilities: { alwaysMatch: { browserName: 'vorn-server-browser' } } });
      return readyProgram(driver, driverUrl, session.sessionId, runDir, waitForPage);
    } catch (e) {
      if (Date.now() > end) {
        driver.kill('SIGKILL');
        throw new Error(`could not attach to ${target}: ${e.message}; driver: ${output.text}`);
      }
      await sleep(200);
    }
  }
}

export const fakeGameServerBinary =
  process.env.VORN_FAKE_GAME_SERVER ?? join(buildDir, 'tools', 'fake-game-server', 'vorn-fake-game-server');

/** Starts the fake game server on 127.0.0.1; answers { port, stop }. Options are its command-line flags. */
export function startFakeGameServer(options = {}) {
  const args = ['--lifetime-seconds', '120'];
  for (const [key, value] of Object.entries(options)) args.push(`--${key}`, String(value));
  const child = spawn(fakeGameServerBinary, args, { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolveServer, reject) => {
    let out = '';
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`fake game server ended with ${code}`)));
    child.stdout.on('data', (d) => {
      out += d;
      const match = /port=(\d+)/.exec(out);
      if (match) {
        child.removeAllListeners('exit');
        resolveServer({ port: Number(match[1]), stop: () => child.kill('SIGTERM') });
      }
    });
  });
}
