// The servers tab's local-favourites pass (three live queries at a time) over N fake servers,
// from switching to local favourites until every favourite has answered, against the same
// three-at-a-time pass written straight on the bridge and against ceil(N/3) round trips; with the
// longest main-thread block during the pass and while the site list refreshes itself. Runs with
// the program's own drawing choice and with GPU drawing forced.
import { SITE_PORT, launchProgram, startFakeGameServer } from '../../tests/e2e/lib/harness.mjs';
import { startSampleSite } from '../../tools/sample-site/site.mjs';

const N = Number(process.env.VORN_BENCH_SERVERS ?? 300);
const RUNS = Number(process.env.VORN_BENCH_RUNS ?? 5);
const REFRESH_SECONDS = 2;
const REFRESH_WATCH_MS = 7_000;

// Gaps between timer tasks: the longest is the longest time the page could not answer input.
const START_PROBE = `window.__vornGaps = { max: 0, over50: 0, stop: false };
  let last = performance.now();
  const tick = () => {
    const now = performance.now();
    const gap = now - last;
    last = now;
    if (gap > window.__vornGaps.max) window.__vornGaps.max = gap;
    if (gap > 50) window.__vornGaps.over50++;
    if (!window.__vornGaps.stop) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);`;
const STOP_PROBE = 'window.__vornGaps.stop = true; return window.__vornGaps;';
const LOCAL_BUTTON = `[...document.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith('本地收藏'))`;

const servers = [];
for (let i = 0; i < N; i++) servers.push(await startFakeGameServer({ name: `Bench ${i}`, map: 'de_dust2', players: 1, 'max-players': 10 }));
const addresses = servers.map((s) => `127.0.0.1:${s.port}`);
const site = await startSampleSite({ port: SITE_PORT, count: 60, seed: 11, lifetimeMs: 3_600_000 });

async function load(app, interval) {
  await app.execute(`localStorage.setItem('tamel-desktop-state', JSON.stringify({ favorites: arguments[0], perPage: 20 }));
    localStorage.setItem('autoRefreshInterval', arguments[1]);`, [addresses, String(interval)]);
  await app.execute('location.reload()');
  await app.waitFor('return document.readyState === "complete" && !!document.querySelector("#root > *")');
  await app.waitFor(`return !!(${LOCAL_BUTTON}) && document.querySelectorAll('[data-testid="server-card"]').length > 0`, { timeoutMs: 30_000 });
}

async function launch(env) {
  const app = await launchProgram({ env });
  // The page writes its own state once it has mounted; written earlier, ours would be overwritten.
  await app.waitFor('return localStorage.getItem("tamel-desktop-state") !== null');
  return app;
}

/** The list refreshing itself every few seconds: the longest block and how many refreshes it saw. */
async function refreshBlock(app) {
  await load(app, REFRESH_SECONDS);
  const lists = () => site.control.requests().filter((r) => r.method === 'GET' && r.path.startsWith('/api/servers?')).length;
  const before = lists();
  await app.execute(START_PROBE);
  await new Promise((r) => setTimeout(r, REFRESH_WATCH_MS));
  const block = (await app.execute(STOP_PROBE)).max;
  // Without the ticker from here on, so the other program's passes run beside an idle page.
  await load(app, 0);
  return { block, refreshes: lists() - before };
}

/** One query's round trip through the bridge, the native pool and UDP: the mean of 30 in a row. */
function roundTrip(app) {
  return app.executeAsync(`const [ip, port, done] = arguments;
    (async () => {
      const t0 = performance.now();
      for (let i = 0; i < 30; i++) await window.__VORN_IPC__.invoke('query_server_a2s', { ip, port });
      done((performance.now() - t0) / 30);
    })();`, ['127.0.0.1', String(servers[0].port)]);
}

/** The page's pass from the click until every favourite has answered, then the same on the bridge. */
async function pass(app) {
  await app.execute(START_PROBE);
  const wall = await app.executeAsync(`const [n, done] = arguments;
    const pattern = new RegExp('\\\\b' + n + '\\\\s+servers\\\\b');
    const button = ${LOCAL_BUTTON};
    const t0 = performance.now();
    // Entering the mode may show the previous pass's rows for a moment: the pass ends only when the
    // count has gone and come back.
    let cleared = false;
    const check = () => {
      const shown = pattern.test(document.body.innerText);
      if (!shown) cleared = true;
      else if (cleared) { observer.disconnect(); done(performance.now() - t0); }
    };
    const observer = new MutationObserver(check);
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    button.click();
    setTimeout(() => { observer.disconnect(); done(-1); }, 50000);`, [N], 55_000);
  const gaps = await app.execute(STOP_PROBE);
  if (wall < 0) throw new Error(`local pass over ${N} servers did not finish within 50 s`);
  // Back to the site list, so the next click runs the pass again.
  await app.execute(`(${LOCAL_BUTTON}).click()`);
  await app.waitFor(`return !new RegExp('\\\\b${N}\\\\s+servers\\\\b').test(document.body.innerText)`);
  // The same three-at-a-time pass written straight against the bridge: what the page's code adds.
  const bridge = await app.executeAsync(`const [addresses, done] = arguments;
    (async () => {
      let next = 0;
      const t0 = performance.now();
      const worker = async () => {
        while (next < addresses.length) {
          const [ip, port] = addresses[next++].split(':');
          await window.__VORN_IPC__.invoke('query_server_a2s', { ip, port });
        }
      };
      await Promise.all([worker(), worker(), worker()]);
      done(performance.now() - t0);
    })();`, [addresses]);
  return { wall, block: gaps.max, over50: gaps.over50, bridge };
}

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => { const s = sorted(xs); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const spread = (xs) => `${median(xs).toFixed(0)} ms (${sorted(xs)[0].toFixed(0)}–${sorted(xs).at(-1).toFixed(0)})`;

const configs = [['program', {}], ['program, GPU drawing', { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '0' }]];
const apps = [];
try {
  for (const [, env] of configs) apps.push(await launch(env));
  const results = [];
  for (const [i, app] of apps.entries()) {
    results.push({ ...(await refreshBlock(app)), rtt: await roundTrip(app), passes: [] });
    const r = results[i];
    console.log(`  ${configs[i][0]}: list refreshed ${r.refreshes} times with a longest block of ${r.block.toFixed(0)} ms; bridge round trip ${r.rtt.toFixed(2)} ms`);
  }
  // Interleaved, pass by pass, so load from elsewhere weighs on both alike.
  for (let run = 0; run < RUNS; run++) {
    for (let i = 0; i < apps.length; i++) {
      const p = await pass(apps[i]);
      results[i].passes.push(p);
      console.log(`  pass ${run + 1}/${RUNS}, ${configs[i][0]}: local pass ${p.wall.toFixed(0)} ms, on the bridge ${p.bridge.toFixed(0)} ms (ratio ${(p.wall / p.bridge).toFixed(2)}); longest block ${p.block.toFixed(0)} ms`);
    }
  }
  configs.forEach(([name], i) => {
    const r = results[i];
    const of = (key) => r.passes.map((p) => p[key]);
    const ideal = Math.ceil(N / 3) * r.rtt;
    console.log(`${name}, median (min–max) of ${RUNS} passes over ${N} servers:`);
    console.log(`  local pass ${spread(of('wall'))}; straight on the bridge ${spread(of('bridge'))}; ratio ${(median(of('wall')) / median(of('bridge'))).toFixed(2)}`);
    console.log(`  ideal ceil(N/3) x ${r.rtt.toFixed(2)} ms = ${ideal.toFixed(0)} ms; page pass ratio ${(median(of('wall')) / ideal).toFixed(2)}, bridge pass ratio ${(median(of('bridge')) / ideal).toFixed(2)}`);
    console.log(`  longest main-thread block during the pass ${spread(of('block'))} (goal 50 ms: ratio ${(median(of('block')) / 50).toFixed(2)}); blocks over 50 ms per pass ${median(of('over50'))}`);
    console.log(`  longest main-thread block while the list refreshed itself ${r.refreshes} times in ${REFRESH_WATCH_MS / 1000} s: ${r.block.toFixed(0)} ms (goal 50 ms: ratio ${(r.block / 50).toFixed(2)})`);
  });
} finally {
  for (const app of apps) {
    await app.quit();
    app.cleanUp();
  }
  await site.close();
  for (const s of servers) s.stop();
}
