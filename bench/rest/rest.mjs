// The program at rest: the servers tab shown, the list drawn, nobody touching anything, and the CPU
// that its processes (program, web and network process) spend meanwhile, beside the engine's floor
// (one web view with a page showing one pulsing dot) measured alike. The page keeps a few things
// moving for good (each online server's light pulses, the refresh countdown ticks), so its floor is
// not zero: the ratio says what the page's rest costs beyond the engine's own for one such light.
// The program and the floor run interleaved, start by start, so a busy machine weighs on both;
// each is measured drawing on the CPU and on the GPU (on a machine without one, mesa's software GL).
//
//   node rest.mjs PROGRAM FLOOR FLOOR_PAGE_URI
//   VORN_BENCH_RUNS (3): starts of each; VORN_BENCH_REST_MS (10000): the measured time of each;
//   VORN_BENCH_DRAWING (cpu,gpu): the ways of drawing measured
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync, rmSync } from 'node:fs';
import { loadavg } from 'node:os';
import { Framebuffer } from '../startup/framebuffer.mjs';
import { builtSitePort, descendants, drawingOf, now, runFolders, sleep, startXvfb } from '../startup/harness.mjs';
import { startSampleSite } from '../../tools/sample-site/site.mjs';
import { screenAtRest } from '../dialogs/rest.mjs';

const [program, floor, floorUri] = process.argv.slice(2);
const RUNS = Number(process.env.VORN_BENCH_RUNS ?? 3);
const REST_MS = Number(process.env.VORN_BENCH_REST_MS ?? 10_000);

const SITE_PORT = builtSitePort(program);
const START_TIMEOUT_MS = 60_000;
// After the screen first rests: map pictures, the stats and the first live answers come in.
const SETTLE_MS = 5000;
// Screen pixels (1360×800 screen): inside the program's first card, the page beside the cards, and
// the floor's page.
const FIRST_CARD = [334, 588];
const PAGE_PROBE = [50, 300];
const FLOOR_PROBE = [640, 400];
const TICKS_PER_S = 100; // USER_HZ on Linux


/** CPU ticks (user + system) of every thread of the processes, by process/thread id, with both names. */
function cpuTicks(pids) {
  const out = new Map();
  const read = (file) => {
    const stat = readFileSync(file, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return { name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')), ticks: Number(fields[11]) + Number(fields[12]) };
  };
  for (const pid of pids) {
    try {
      const process = read(`/proc/${pid}/stat`).name;
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        const thread = read(`/proc/${pid}/task/${tid}/stat`);
        // A pool's threads are numbered: one line for the pool.
        out.set(`${pid}/${tid}`, { process, thread: thread.name.replace(/[-:]?\d+$/, ''), ticks: thread.ticks });
      }
    } catch {}
  }
  return out;
}

/** Per cent of one core spent over `ms` by the process tree of `pid`: in all, by process and by thread. */
async function cpuOver(pid, ms) {
  const before = cpuTicks(descendants(pid));
  const t0 = now();
  await sleep(ms);
  const after = cpuTicks(descendants(pid));
  const seconds = (now() - t0) / 1000;
  const percent = (ticks) => (100 * ticks) / TICKS_PER_S / seconds;
  const byName = {};
  const byThread = {};
  let total = 0;
  for (const [id, { process, thread, ticks }] of after) {
    const spent = percent(ticks - (before.get(id)?.ticks ?? 0));
    total += spent;
    byName[process] = (byName[process] ?? 0) + spent;
    byThread[thread] = (byThread[thread] ?? 0) + spent;
  }
  return { total, byName, byThread };
}

/** One start: up on screen, at rest, then its CPU over REST_MS (without `measure`, only its drawing choice). */
async function once(target, x, measure = true) {
  const { dir, env } = runFolders(x);
  const fb = new Framebuffer(x.fb);
  const blank = fb.at(...target.ready);
  const child = spawn(target.binary, target.args ?? [], { env: { ...env, ...target.env }, stdio: 'ignore' });
  const exited = new Promise((r) => child.once('exit', r));
  try {
    const end = now() + START_TIMEOUT_MS;
    const up = () =>
      fb.at(...target.ready) !== blank && (!target.onContent || fb.at(...target.ready) !== fb.at(...PAGE_PROBE));
    while (!up()) {
      if (now() > end) throw new Error(`${target.name}: nothing on screen within ${START_TIMEOUT_MS} ms`);
      await sleep(5);
    }
    await screenAtRest(fb);
    const drawing = drawingOf(child.pid);
    if (!measure) return { drawing };
    await sleep(SETTLE_MS);
    return { ...(await cpuOver(child.pid, REST_MS)), drawing };
  } finally {
    fb.close();
    child.kill('SIGTERM');
    const killer = setTimeout(() => child.kill('SIGKILL'), 10_000);
    await exited;
    clearTimeout(killer);
    // The web process may still be writing its caches; a leftover temp folder is harmless.
    try {
      rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
    } catch {}
  }
}

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => {
  const s = sorted(xs);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const pct = (v) => `${Math.round(v)} %`;
const spread = (xs) => (xs.length === 1 ? pct(xs[0]) : `${pct(median(xs))} (${pct(sorted(xs)[0])}–${pct(sorted(xs).at(-1))})`);

/** The processes' or threads' shares, medians by name, largest first. */
function shares(runs, key = 'byName') {
  const names = [...new Set(runs.flatMap((r) => Object.keys(r[key])))];
  return names
    .map((name) => [name, median(runs.map((r) => r[key][name] ?? 0))])
    .filter(([, v]) => v >= 1)
    .sort((a, b) => b[1] - a[1])
    .map(([name, v]) => `${name} ${pct(v)}`)
    .join(', ');
}

const x = await startXvfb();
const site = await startSampleSite({ port: SITE_PORT, count: 60, seed: 11, lifetimeMs: 3_600_000 });
// Both ways the engine draws, each forced on the program and the floor alike.
const DRAWING = (process.env.VORN_BENCH_DRAWING ?? 'cpu,gpu').split(',').map((s) => s.trim());
const modes = [
  { name: 'CPU drawing', env: { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' } },
  { name: 'GPU drawing', env: { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '0' } },
].filter((m) => DRAWING.includes(m.name.slice(0, 3).toLowerCase()));
const results = Object.fromEntries(modes.map((m) => [m.name, { program: [], floor: [] }]));
const loads = [];
const began = now();
console.log(
  `CPU at rest over ${REST_MS / 1000} s, per cent of one core, median (min–max) of ${RUNS} interleaved starts (VORN_BENCH_RUNS=N for N)`,
);
try {
  // A start to warm the file cache; it also tells the program's own drawing choice.
  const warm = await once({ name: 'program', binary: program, ready: FIRST_CARD, onContent: true }, x, false);
  console.log(`  the program chooses ${warm.drawing?.toUpperCase() ?? '?'} drawing on this machine`);
  for (let i = 0; i < RUNS; i++) {
    loads.push(loadavg()[0]);
    for (const mode of modes) {
      const r = results[mode.name];
      r.floor.push(await once({ name: 'floor', binary: floor, args: [floorUri], env: mode.env, ready: FLOOR_PROBE }, x));
      r.program.push(await once({ name: 'program', binary: program, env: mode.env, ready: FIRST_CARD, onContent: true }, x));
      console.log(
        `  start ${i + 1} of ${RUNS}, ${mode.name}: program ${pct(r.program.at(-1).total)}, floor ${pct(r.floor.at(-1).total)}`,
      );
    }
  }
} finally {
  await site.close();
  x.stop();
}
for (const mode of modes) {
  const r = results[mode.name];
  const programs = r.program.map((one) => one.total);
  const floors = r.floor.map((one) => one.total);
  console.log(`  ${mode.name}:`);
  console.log(`    servers tab at rest: ${spread(programs)} (${shares(r.program)})`);
  console.log(`      by thread: ${shares(r.program, 'byThread')}`);
  console.log(`    floor, one pulsing dot: ${spread(floors)} (${shares(r.floor)})`);
  console.log(`      by thread: ${shares(r.floor, 'byThread')}`);
  console.log(`    ratio: program at rest / floor = ${(median(programs) / median(floors)).toFixed(2)}`);
}
console.log(
  `  load average ${sorted(loads)[0].toFixed(1)}–${sorted(loads).at(-1).toFixed(1)} at the starts; ${((now() - began) / 60_000).toFixed(1)} min in all`,
);
