// Times process start to first paint and sums the resident memory of a program and its web
// processes, for the program and for the floor. Prints medians and our/floor ratios.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, mkdirSync, chmodSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [program, floor] = process.argv.slice(2);
const RUNS = 5;

function descendants(pid) {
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

function rssKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      total += Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
    } catch {}
  }
  return total;
}

function once(binary) {
  const dir = mkdtempSync(join(tmpdir(), 'vorn-bench-'));
  for (const sub of ['data', 'cache', 'config', 'runtime']) mkdirSync(join(dir, sub));
  chmodSync(join(dir, 'runtime'), 0o700);
  const env = {
    ...process.env, XDG_DATA_HOME: join(dir, 'data'), XDG_CACHE_HOME: join(dir, 'cache'), XDG_CONFIG_HOME: join(dir, 'config'),
    XDG_RUNTIME_DIR: join(dir, 'runtime'), GSETTINGS_BACKEND: 'memory', NO_AT_BRIDGE: '1', VORN_REPORT_FIRST_PAINT: '1',
  };
  return new Promise((resolve, reject) => {
    const start = process.hrtime.bigint();
    const child = spawn(binary, [], { env, stdio: ['ignore', 'pipe', 'ignore'] });
    const timer = setTimeout(() => { child.kill('SIGKILL'); reject(new Error(`${binary}: no first paint`)); }, 30_000);
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      if (!out.includes('[Shell] first paint')) return;
      out = '';
      const ms = Number(process.hrtime.bigint() - start) / 1e6;
      setTimeout(() => {
        const rss = rssKiB(descendants(child.pid));
        clearTimeout(timer);
        child.once('exit', () => {
          // The web process may still be writing its caches; a leftover temp folder is harmless.
          try { rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 }); } catch {}
          resolve({ ms, rss });
        });
        child.kill('SIGTERM');
      }, 1000);
    });
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function measure(binary) {
  const runs = [];
  await once(binary); // warm the file cache
  for (let i = 0; i < RUNS; i++) runs.push(await once(binary));
  return { ms: median(runs.map((r) => r.ms)), rss: median(runs.map((r) => r.rss)) };
}

const ours = await measure(program);
const base = await measure(floor);
console.log(`start to first paint: program ${ours.ms.toFixed(0)} ms, floor ${base.ms.toFixed(0)} ms, ratio ${(ours.ms / base.ms).toFixed(2)}`);
console.log(`resident memory (program + web processes): program ${(ours.rss / 1024).toFixed(1)} MiB, floor ${(base.rss / 1024).toFixed(1)} MiB, ratio ${(ours.rss / base.rss).toFixed(2)}`);
