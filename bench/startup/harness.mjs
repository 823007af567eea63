// What the benchmarks that start a real window share: the screen they draw on, an Xvfb server
// keeping its framebuffer in a file (-fbdir) that Framebuffer reads; a program's own folders for
// one run; the processes a program started.
import { spawn } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { buildAddresses } from '../../tools/lib/build-addresses.mjs';

/** Resolves after `ms` milliseconds. */
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
/** A monotonic clock in milliseconds. */
export const now = () => Number(process.hrtime.bigint()) / 1e6;

/** Starts Xvfb at 1360×800; resolves with its display name, framebuffer file and `stop`. */
export function startXvfb() {
  const fbdir = mkdtempSync(join(tmpdir(), 'vorn-fb-'));
  return new Promise((resolveX, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1360x800x24', '-fbdir', fbdir, '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    x.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
    let out = '';
    x.stdio[3].on('data', (d) => {
      out += d;
      if (!out.includes('\n')) return;
      resolveX({ display: `:${out.trim()}`, fb: join(fbdir, 'Xvfb_screen0'), stop: () => { x.removeAllListeners('exit'); x.kill(); rmSync(fbdir, { recursive: true, force: true }); } });
    });
  });
}

/** A fresh folder for one run and the environment that keeps the program, WebKit and mesa inside it. */
export function runFolders(x) {
  const dir = mkdtempSync(join(tmpdir(), 'vorn-bench-'));
  for (const sub of ['data', 'cache', 'config', 'runtime']) mkdirSync(join(dir, sub));
  chmodSync(join(dir, 'runtime'), 0o700);
  const env = {
    ...process.env, DISPLAY: x.display, XDG_DATA_HOME: join(dir, 'data'), XDG_CACHE_HOME: join(dir, 'cache'),
    XDG_CONFIG_HOME: join(dir, 'config'), XDG_RUNTIME_DIR: join(dir, 'runtime'), GSETTINGS_BACKEND: 'memory', NO_AT_BRIDGE: '1',
  };
  return { dir, env };
}

/** The process and every process below it. */
export function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {}
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

/** WEBKIT_SKIA_ENABLE_CPU_RENDERING as the web process under `pid` got it: its drawing choice. */
export function drawingOf(pid) {
  for (const p of descendants(pid)) {
    try {
      if (!readFileSync(`/proc/${p}/cmdline`, 'utf8').includes('WebKitWebProcess')) continue;
      const env = readFileSync(`/proc/${p}/environ`, 'utf8').split('\0');
      const cpu = env.find((e) => e.startsWith('WEBKIT_SKIA_ENABLE_CPU_RENDERING='));
      return cpu?.endsWith('=1') ? 'cpu' : 'gpu';
    } catch {}
  }
  return null;
}

/** The site's loopback port that the program at `program` was built to use (its build folder's addresses.json). */
export function builtSitePort(program) {
  return Number(new URL(buildAddresses(dirname(program)).site).port);
}
