// Start-up as the user sees it: from process start until the page, then the first server card,
// reach the X server's framebuffer (Xvfb -fbdir, polled at probe pixels), beside the page's own
// first-paint marker; then memory summed over the process tree. The program and the floors run
// interleaved, run by run, so a machine busy with other work weighs on all of them alike.
// Cold runs each start in empty folders (no shader, web or page cache: a first start); warm runs
// each reuse one set of folders that a first, uncounted run filled, as every later start does.
import { spawn } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import { Framebuffer } from './framebuffer.mjs';
import { builtSitePort, descendants, runFolders, sleep, startXvfb } from './harness.mjs';
import { startSampleSite } from '../../tools/sample-site/site.mjs';

const [program, floor, reactFloorUri] = process.argv.slice(2);
const RUNS = Number(process.env.VORN_BENCH_RUNS ?? 5);
const SITE_PORT = builtSitePort(program);
const TIMEOUT_MS = 60_000;
const SETTLE_MS = 1000;

// The windows open at the same place, 1280×800 on a 1360×800 screen; probes are screen pixels.
// `page`: page background, left of the content. `list`: inside the first card's join button, or
// the first row's button of the React floor.
const PAGE_PROBE = [50, 300];
const targets = [
  { name: 'program', binary: program, probes: { page: PAGE_PROBE, list: [334, 588] } },
  { name: 'program, GPU drawing', binary: program, env: { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '0' }, probes: { page: PAGE_PROBE, list: [334, 588] } },
  { name: 'static floor', binary: floor, probes: { page: PAGE_PROBE } },
  { name: 'React floor', binary: floor, args: [reactFloorUri], probes: { page: PAGE_PROBE, list: [1200, 580] } },
  { name: 'React floor, CPU drawing', binary: floor, args: [reactFloorUri], env: { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' }, probes: { page: PAGE_PROBE, list: [1200, 580] } },
];

/** RSS, PSS and anonymous PSS in KiB, summed over the processes. */
function memory(pids) {
  const total = { rss: 0, pss: 0, anon: 0 };
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
      total.rss += field('Rss');
      total.pss += field('Pss');
      total.anon += field('Pss_Anon');
    } catch {}
  }
  return total;
}


/** One start of `target`, in `folders` when given (kept), else in fresh ones (removed after). */
async function once(target, x, folders) {
  const { dir, env: own } = folders ?? runFolders(x);
  const env = { ...own, VORN_REPORT_FIRST_PAINT: '1', ...target.env };
  const fb = new Framebuffer(x.fb);
  const blank = Object.fromEntries(Object.entries(target.probes).map(([k, [px, py]]) => [k, fb.at(px, py)]));
  const start = process.hrtime.bigint();
  const since = () => Number(process.hrtime.bigint() - start) / 1e6;
  const child = spawn(target.binary, target.args ?? [], { env, stdio: ['ignore', 'pipe', 'ignore'] });
  const exited = new Promise((r) => child.once('exit', r));
  let marker = null;
  let out = '';
  child.stdout.on('data', (d) => {
    out += d;
    if (marker === null && out.includes('[Shell] first paint')) marker = since();
  });
  // Every change of each probe pixel, with its time: the figure is when it first took its final colour.
  const changes = Object.fromEntries(Object.keys(target.probes).map((k) => [k, []]));
  const last = { ...blank };
  const end = Date.now() + TIMEOUT_MS;
  let settledAt = null;
  for (;;) {
    const t = since();
    for (const [k, [px, py]] of Object.entries(target.probes)) {
      const v = fb.at(px, py);
      if (v !== last[k]) { changes[k].push([t, v]); last[k] = v; settledAt = null; }
    }
    // The list counts once its probe shows something other than the page's background.
    const allChanged = Object.values(changes).every((c) => c.length > 0) && (!target.probes.list || last.list !== last.page);
    if (allChanged && marker !== null) {
      settledAt ??= Date.now();
      if (Date.now() - settledAt >= SETTLE_MS) break;
    }
    if (Date.now() > end) { child.kill('SIGKILL'); fb.close(); throw new Error(`${target.name}: nothing on screen within ${TIMEOUT_MS} ms`); }
    await sleep(4);
  }
  const tree = descendants(child.pid);
  const mem = memory(tree);
  if (process.env.VORN_BENCH_TRACE) console.error(target.name, marker, JSON.stringify(changes, (k, v) => (typeof v === 'number' && v > 0xffff ? '#' + v.toString(16) : v)));
  fb.close();
  const shown = {};
  for (const [k, c] of Object.entries(changes)) shown[k] = c.find(([, v]) => v === c[c.length - 1][1])[0];
  child.kill('SIGTERM');
  const killer = setTimeout(() => child.kill('SIGKILL'), 10_000);
  await exited;
  clearTimeout(killer);
  // The web and network processes end after the program; the next run in these folders must not
  // meet them still holding their stores.
  await gone(tree.slice(1), 10_000);
  if (!folders) removeFolders(dir);
  return { ...shown, marker, ...mem };
}

function alive(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat[stat.lastIndexOf(')') + 2] !== 'Z';
  } catch {
    return false;
  }
}

async function gone(pids, ms) {
  const end = Date.now() + ms;
  while (pids.some(alive) && Date.now() < end) await sleep(20);
}

// The web process may still be writing its caches; a leftover temp folder is harmless.
function removeFolders(dir) {
  try { rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 }); } catch {}
}

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => { const s = sorted(xs); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const spread = (xs, fmt) => `${fmt(median(xs))} (${fmt(sorted(xs)[0])}–${fmt(sorted(xs).at(-1))})`;
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
const mib = (kib) => `${(kib / 1024).toFixed(0)} MiB`;
const listName = (t) => (t.name.startsWith('program') ? 'first server card' : 'rows');

/** One line as each run ends, so a long series shows where it is. */
function tell(series, run, t, r) {
  const list = t.probes.list ? `, ${listName(t)} ${seconds(r.list)}` : '';
  console.log(`  ${series} run ${run}/${RUNS}, ${t.name}: page ${seconds(r.page)}${list}; marker ${seconds(r.marker)}; RSS ${mib(r.rss)}`);
}

const x = await startXvfb();
const site = await startSampleSite({ port: SITE_PORT, count: 60, seed: 11, lifetimeMs: 3_600_000 });
const series = { cold: {}, warm: {} };
for (const name of Object.keys(series)) series[name] = Object.fromEntries(targets.map((t) => [t.name, []]));
const kept = new Map();
try {
  console.log(`${RUNS} cold runs each (empty folders every run), interleaved:`);
  for (const t of targets) await once(t, x); // warm the file cache
  for (let i = 0; i < RUNS; i++) {
    for (const t of targets) {
      const r = await once(t, x);
      series.cold[t.name].push(r);
      tell('cold', i + 1, t, r);
    }
  }
  console.log(`${RUNS} warm runs each (one set of folders per target, filled by a first run not counted), interleaved:`);
  for (const t of targets) {
    kept.set(t.name, runFolders(x));
    await once(t, x, kept.get(t.name));
  }
  for (let i = 0; i < RUNS; i++) {
    for (const t of targets) {
      const r = await once(t, x, kept.get(t.name));
      series.warm[t.name].push(r);
      tell('warm', i + 1, t, r);
    }
  }
} finally {
  for (const { dir } of kept.values()) removeFolders(dir);
  await site.close();
  x.stop();
}

for (const [name, results] of Object.entries(series)) {
  const figure = (target, key) => results[target].map((r) => r[key]);
  console.log(`${name}: median (min–max) of ${RUNS} interleaved runs; time from process start`);
  for (const t of targets) {
    const r = (key) => figure(t.name, key);
    const list = t.probes.list ? `, ${listName(t)} on screen ${spread(r('list'), seconds)}` : '';
    console.log(`  ${t.name}: page on screen ${spread(r('page'), seconds)}${list}; own first-paint marker ${spread(r('marker'), seconds)}` +
      ` (page pixels ${seconds(median(r('page')) - median(r('marker')))} after it)`);
    console.log(`    memory (program + web + network processes): RSS ${spread(r('rss'), mib)}, PSS ${spread(r('pss'), mib)}, anonymous PSS ${spread(r('anon'), mib)}`);
  }
  const ratio = (ours, base, key, what) => {
    const a = median(figure(ours, key));
    const b = median(figure(base, key));
    console.log(`  ${what}: ${ours} / ${base} = ${(a / b).toFixed(2)}`);
  };
  console.log(`${name} ratios (medians)`);
  for (const ours of ['program', 'program, GPU drawing']) {
    for (const base of ['React floor', 'React floor, CPU drawing']) {
      ratio(ours, base, 'page', 'page on screen');
      ratio(ours, base, 'list', 'servers list vs rows on screen');
      ratio(ours, base, 'rss', 'RSS');
      ratio(ours, base, 'anon', 'anonymous PSS');
    }
  }
  ratio('program', 'static floor', 'page', 'page on screen');
  ratio('React floor', 'static floor', 'page', 'page on screen');
}
