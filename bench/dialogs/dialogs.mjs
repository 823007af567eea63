// Dialogs as the user sees them: from a click (sent through XTest, as a mouse's) until the dialog's
// pixels reach the X server's framebuffer (Xvfb -fbdir, polled every millisecond), for the first
// opening after the program started and for the openings after it, beside a plain overlay that
// the engine's floor (one web view with a static page) opens the same way. Each dialog gets starts
// of its own, so that every first opening is the run's first dialog, as after a user's start.
// Each is measured at a first start (fresh folders) and at a later one (the folders kept, and with
// them mesa's cache of compiled shaders). The program and the floor run interleaved, start by
// start, so a busy machine weighs on both. Each dialog's lines are printed once its last start is
// measured; a run (a pair of starts for each dialog and for the floor) takes four to five minutes.
//
//   node dialogs.mjs PROGRAM FLOOR POINTER FLOOR_PAGE_URI
//   VORN_BENCH_RUNS (1): pairs of starts per dialog; VORN_BENCH_ONLY: names of the dialogs to run, comma-separated;
//   VORN_BENCH_SHOTS=DIR: a PNG of the screen at each dialog's end; VORN_BENCH_TRACE=1: probe changes
import { spawn } from 'node:child_process';
import { rmSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { deflateSync } from 'node:zlib';
import { Framebuffer } from '../startup/framebuffer.mjs';
import { builtSitePort, drawingOf, now, runFolders, sleep, startXvfb } from '../startup/harness.mjs';
import { startSampleSite } from '../../tools/sample-site/site.mjs';
import { QUIET_CAP_MS, screenAtRest } from './rest.mjs';

const [program, floor, pointer, floorUri] = process.argv.slice(2);
const RUNS = Number(process.env.VORN_BENCH_RUNS ?? 1);
const LATER = 3;
const ONLY = process.env.VORN_BENCH_ONLY?.split(',').map((s) => s.trim());
const SHOTS = process.env.VORN_BENCH_SHOTS;

const SITE_PORT = builtSitePort(program);
const START_TIMEOUT_MS = 60_000;
const OPEN_TIMEOUT_MS = 60_000;
// A probe counts as final once it has kept its colour this long.
const SETTLE_MS = 1000;
// Quiet after the first card before the first click, as a user's first look at the window.
const IDLE_MS = 3000;

// Screen pixels on a 1360×800 screen: the program's 1280×800 window opens 40 px from the left,
// the floor's at the left edge. `backdrop`: the darkened page at the bottom left; `box`: a plain
// spot of the dialog's head. A wheel notch scrolls the settings page by the same amount each time.
const FIRST_CARD = [334, 588];
const PAGE_PROBE = [50, 300];
const BACKDROP = [50, 790];
const SECOND_CARD = [660, 470];
const dialogs = [
  {
    name: 'server detail',
    open: { click: SECOND_CARD },
    close: { click: [974, 98] },
    probes: { backdrop: BACKDROP, box: [800, 76] },
  },
  {
    name: 'auto-join, over the detail view',
    before: [{ click: SECOND_CARD }],
    open: { click: [378, 701] },
    close: { click: BACKDROP },
    probes: { backdrop: BACKDROP, box: [700, 248] },
  },
  {
    name: 'forum login',
    open: { click: [1248, 32] },
    close: { click: [862, 199] },
    probes: { backdrop: BACKDROP, box: [700, 166] },
  },
  {
    name: 'clear data',
    before: [{ click: [948, 32] }, ...Array.from({ length: 4 }, () => ({ wheel: [640, 500] }))],
    open: { click: [991, 692] },
    close: { click: [673, 560] },
    probes: { backdrop: BACKDROP, box: [800, 216] },
  },
  {
    name: 'add local server',
    before: [{ click: [932, 166] }],
    open: { click: [709, 165] },
    close: { click: BACKDROP },
    probes: { backdrop: BACKDROP, box: [700, 276] },
  },
  {
    name: 'rule editor',
    before: [{ click: [636, 32] }],
    open: { click: [1208, 386] },
    close: { click: [843, 728] },
    probes: { backdrop: BACKDROP, box: [700, 60] },
  },
];
const overlay = {
  name: 'plain overlay',
  open: { click: [640, 600] },
  close: { click: BACKDROP },
  probes: { backdrop: BACKDROP, box: [700, 320] },
};


/** The XTest helper: one command a line, answered with "ok". */
function startPointer(display) {
  const child = spawn(pointer, [], { env: { ...process.env, DISPLAY: display }, stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (line) => waiting.shift()?.(line));
  const send = (command) =>
    new Promise((resolve, reject) => {
      waiting.push((line) => (line === 'ok' ? resolve() : reject(new Error(`${command}: ${line}`))));
      child.stdin.write(`${command}\n`);
    });
  return { send, stop: () => child.kill() };
}

function act(hand, step) {
  if (step.click) return hand.send(`click ${step.click[0]} ${step.click[1]}`);
  if (step.key) return hand.send(`key ${step.key}`);
  if (step.wheel) return hand.send(`wheel ${step.wheel[0]} ${step.wheel[1]}`);
  throw new Error(`unknown step ${JSON.stringify(step)}`);
}

// Waits that ran to QUIET_CAP_MS: each makes the run slower and its steps less sure, so they are told.
let restless = 0;

/** Resolves once the screen has come to rest (rest.mjs), counting the waits that gave up. */
async function quiet(fb) {
  if (!(await screenAtRest(fb))) restless++;
}

/** Moves the pointer over the step's target, as a user's rests there before a click. */
async function point(hand, step) {
  if (step.click) await hand.send(`move ${step.click[0]} ${step.click[1]}`);
}

/**
 * Sends `step` and polls the probes every millisecond. The figure is the time at which the last
 * probe took the colour it then kept; every probe must have changed, or the dialog did not open.
 * The pointer already rests over the target and the screen with it, so hover effects are not counted.
 */
async function measure(fb, hand, step, probes, what) {
  const names = Object.keys(probes);
  const at = (k) => fb.at(...probes[k]);
  const before = Object.fromEntries(names.map((k) => [k, at(k)]));
  const last = { ...before };
  const changed = Object.fromEntries(names.map((k) => [k, []]));
  const t0 = now();
  await act(hand, step);
  let settled = null;
  for (;;) {
    const t = now() - t0;
    for (const k of names) {
      const v = at(k);
      if (v !== last[k]) {
        changed[k].push([t, v]);
        last[k] = v;
        settled = t;
      }
    }
    if (names.every((k) => changed[k].length > 0 && last[k] !== before[k]) && t - settled >= SETTLE_MS) break;
    if (t > OPEN_TIMEOUT_MS) {
      const seen = names.map((k) => `${k} ${hex(before[k])}→${hex(last[k])}`).join(', ');
      throw new Error(`${what}: not on screen within ${OPEN_TIMEOUT_MS} ms (${seen})`);
    }
    await sleep(1);
  }
  if (process.env.VORN_BENCH_TRACE) console.error(what, JSON.stringify(changed, (k, v) => (typeof v === 'number' && v > 0xffff ? hex(v) : v)));
  return Math.max(...names.map((k) => changed[k].at(-1)[0]));
}

const hex = (v) => `#${v.toString(16).padStart(6, '0')}`;

/** The screen as a PNG, for placing the probes. */
function shoot(fb, file) {
  const raw = Buffer.alloc((fb.width * 3 + 1) * fb.height);
  for (let y = 0; y < fb.height; y++) {
    const row = fb.row(y);
    const o = y * (fb.width * 3 + 1);
    for (let x = 0; x < fb.width; x++) {
      raw[o + 1 + x * 3] = row[x] >> 16;
      raw[o + 2 + x * 3] = (row[x] >> 8) & 0xff;
      raw[o + 3 + x * 3] = row[x] & 0xff;
    }
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, tail]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(fb.width, 0);
  ihdr.writeUInt32BE(fb.height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const png = Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
  writeFileSync(file, png);
}

/**
 * One start: the window up, then the dialog's first opening and LATER more. Without `kept`, the
 * start has fresh folders, as the first start after installing; with the folders of an earlier
 * start (mesa's shader cache among them) it is any later start. Answers the folders with the figures.
 * Without a dialog the start ends once the window is up, with the drawing choice.
 */
async function once(target, dialog, x, hand, kept = null) {
  const { dir, env } = kept ?? runFolders(x);
  const fb = new Framebuffer(x.fb);
  const child = spawn(target.binary, target.args ?? [], { env: { ...env, ...target.env }, stdio: 'ignore' });
  const exited = new Promise((r) => child.once('exit', r));
  try {
    // Up: the first card (or the floor's page) on screen, then the screen at rest.
    const probe = target.ready;
    const blank = fb.at(...probe);
    const end = now() + START_TIMEOUT_MS;
    // The program's card must also differ from the page's background around it.
    const up = () => fb.at(...probe) !== blank && (!target.onContent || fb.at(...probe) !== fb.at(...PAGE_PROBE));
    while (!up()) {
      if (now() > end) throw new Error(`${target.name}: nothing on screen within ${START_TIMEOUT_MS} ms`);
      await sleep(5);
    }
    await quiet(fb);
    if (!dialog) return { drawing: drawingOf(child.pid), folders: { dir, env } };
    await sleep(IDLE_MS);
    const drawing = drawingOf(child.pid);
    for (const step of dialog.before ?? []) {
      await act(hand, step);
      await quiet(fb);
    }
    await point(hand, dialog.open);
    await quiet(fb);
    const times = [];
    for (let i = 0; i <= LATER; i++) {
      times.push(await measure(fb, hand, dialog.open, dialog.probes, `${dialog.name}, opening ${i + 1}`));
      if (SHOTS && i === 0) shoot(fb, join(SHOTS, `${dialog.name.replace(/\W+/g, '-')}.png`));
      await closeDialog(fb, hand, dialog, i < LATER);
    }
    return { first: times[0], later: times.slice(1), drawing, folders: { dir, env } };
  } finally {
    fb.close();
    child.kill('SIGTERM');
    const killer = setTimeout(() => child.kill('SIGKILL'), 10_000);
    await exited;
    clearTimeout(killer);
  }
}

function removeFolders({ dir }) {
  // The web process may still be writing its caches; a leftover temp folder is harmless.
  try {
    rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  } catch {}
}

/**
 * Closes the dialog; a close that the page did not take (the box still shows) is sent again. With
 * `again`, the pointer goes back over the opening's target at once, so one rest covers both.
 */
async function closeDialog(fb, hand, dialog, again) {
  const shown = fb.at(...dialog.probes.box);
  for (let attempt = 0; attempt < 3; attempt++) {
    await act(hand, dialog.close);
    if (again) await point(hand, dialog.open);
    await quiet(fb);
    if (fb.at(...dialog.probes.box) !== shown) return;
  }
  throw new Error(`${dialog.name}: does not close`);
}

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => {
  const s = sorted(xs);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const ms = (v) => `${Math.round(v)} ms`;
const spread = (xs) => (xs.length === 1 ? ms(xs[0]) : `${ms(median(xs))} (${ms(sorted(xs)[0])}–${ms(sorted(xs).at(-1))})`);

const chosen = ONLY ? dialogs.filter((d) => ONLY.includes(d.name)) : dialogs;
const programTarget = { name: 'program', binary: program, ready: FIRST_CARD, onContent: true };
const starts = ['first start', 'later start'];
const results = Object.fromEntries([...chosen, overlay].map((d) => [d.name, Object.fromEntries(starts.map((k) => [k, []]))]));
const loads = [];
const began = now();
let floorMedians = null;

console.log(
  `click to pixels on screen, median (min–max) of ${RUNS} ${RUNS === 1 ? 'start' : 'starts'} of each kind a dialog` +
    ` (VORN_BENCH_RUNS=N for N, four to five minutes each), ${LATER} later openings a start`,
);
console.log("  a first start has fresh folders (as after installing); a later start keeps those of the one before, mesa's shader cache among them");

/** A dialog's lines, once all its starts are measured; the program's with ratios to the floor's. */
function report(d) {
  console.log(`  ${d.name}:`);
  for (const start of starts) {
    const first = results[d.name][start].map((r) => r.first);
    const later = results[d.name][start].flatMap((r) => r.later);
    let line = `    ${start}: first ${spread(first)}, later ${spread(later)}`;
    if (d === overlay) {
      floorMedians = { ...floorMedians, [start]: { first: median(first), later: median(later) } };
    } else {
      const floorOf = floorMedians[start];
      line +=
        `; ratios: first / plain overlay's first = ${(median(first) / floorOf.first).toFixed(2)},` +
        ` later / plain overlay's later = ${(median(later) / floorOf.later).toFixed(2)}`;
    }
    console.log(line);
  }
}

const x = await startXvfb();
const hand = startPointer(x.display);
const site = await startSampleSite({ port: SITE_PORT, count: 60, seed: 11, lifetimeMs: 3_600_000 });
/** A first start and a later one with its folders, measured both. */
async function pair(target, dialog) {
  const first = await once(target, dialog, x, hand);
  try {
    results[dialog.name]['first start'].push(first);
    results[dialog.name]['later start'].push(await once(target, dialog, x, hand, first.folders));
  } finally {
    removeFolders(first.folders);
  }
}
try {
  // A start to warm the file cache, which also tells the program's drawing choice for the floor.
  const warm = await once(programTarget, null, x, hand);
  removeFolders(warm.folders);
  const drawing = warm.drawing;
  console.log(`  program draws on the ${drawing?.toUpperCase() ?? '?'}, the floor alike`);
  const floorTarget = {
    name: 'floor',
    binary: floor,
    args: [floorUri],
    env: { WEBKIT_SKIA_ENABLE_CPU_RENDERING: drawing === 'gpu' ? '0' : '1' },
    ready: [640, 400],
  };
  removeFolders((await once(floorTarget, null, x, hand)).folders);
  for (let i = 0; i < RUNS; i++) {
    const last = i === RUNS - 1;
    loads.push(loadavg()[0]);
    await pair(floorTarget, overlay);
    if (last) report(overlay);
    for (const d of chosen) {
      await pair(programTarget, d);
      if (last) report(d);
    }
    if (!last) console.log(`  run ${i + 1} of ${RUNS} measured, ${((now() - began) / 60_000).toFixed(1)} min so far`);
  }
} finally {
  await site.close();
  hand.stop();
  x.stop();
}
console.log(
  `  load average ${sorted(loads)[0].toFixed(1)}–${sorted(loads).at(-1).toFixed(1)} at the runs' starts;` +
    ` ${((now() - began) / 60_000).toFixed(1)} min in all` +
    (restless ? `; ${restless} waits for the screen to rest gave up after ${QUIET_CAP_MS / 1000} s` : ''),
);
