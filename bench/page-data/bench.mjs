// Page data benchmark: reading and normalising 10,000 records, and fetchServers end to end
// against the sample site for 1,000 records. Prints figures and ratios; asserts nothing.
import { createRequire } from 'node:module';
import path from 'node:path';
import { performance } from 'node:perf_hooks';

const [bundle, ui] = process.argv.slice(2);
const { JSDOM } = createRequire(path.join(ui, 'package.json'))('jsdom');
const dom = new JSDOM('<!doctype html><div id="root"></div>', { url: 'http://127.0.0.1/' });
for (const key of ['window', 'document', 'localStorage', 'navigator', 'HTMLElement', 'Node']) {
  Object.defineProperty(globalThis, key, { value: key === 'window' ? dom.window : dom.window[key], configurable: true, writable: true });
}
globalThis.IS_REACT_ACT_ENVIRONMENT = false;
console.log = () => {};

const { makeServers } = await import('../../tools/sample-site/data.mjs');
const { startSampleSite } = await import('../../tools/sample-site/site.mjs');
const page = await import(bundle);

function time(fn, rounds) {
  for (let i = 0; i < Math.min(3, rounds); i++) fn();
  const start = performance.now();
  for (let i = 0; i < rounds; i++) fn();
  return (performance.now() - start) / rounds;
}

async function timeAsync(fn, rounds) {
  for (let i = 0; i < 3; i++) await fn();
  const samples = [];
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    await fn();
    samples.push(performance.now() - start);
  }
  samples.sort((a, b) => a - b);
  return { median: samples[Math.floor(samples.length / 2)], mean: samples.reduce((a, b) => a + b, 0) / samples.length };
}

const fmt = (ms) => `${ms.toFixed(2)} ms`;

// 1. Reading and normalising.
const text = JSON.stringify({ servers: makeServers({ count: 10_000 }), total: 10_000, page: 1, total_pages: 1 });
const parseOnly = time(() => JSON.parse(text), 20);
const parseAndRead = time(() => page.readServerListPage(JSON.parse(text)), 20);
const readOnly = parseAndRead - parseOnly;
console.info(`read 10,000 records (${(text.length / 1e6).toFixed(1)} MB JSON)`);
console.info(`  JSON.parse alone           ${fmt(parseOnly)}`);
console.info(`  parse + normalise          ${fmt(parseAndRead)}  (ratio ${(parseAndRead / parseOnly).toFixed(2)}x parse)`);
console.info(`  normalise alone            ${fmt(readOnly)}  (${Math.round(10_000 / (readOnly / 1000)).toLocaleString('en')} records/s)`);

// 2. fetchServers end to end: page fetch (no desktop shell here), parse, normalise, reducer, React commit.
const site = await startSampleSite({ count: 1000, lifetimeMs: 120_000 });
try {
  page.saveApiBaseUrl(site.url);
  let latest;
  let waiter;
  const unmount = page.mountStore(document.getElementById('root'), (store) => {
    latest = store;
    waiter?.(store);
  });
  while (!latest) await new Promise((r) => setTimeout(r, 1));
  const overrides = { perPage: 1000, selectedGameType: 'all', selectedRegion: 'all' };
  const rounds = 30;
  const endToEnd = await timeAsync(async () => {
    const before = latest.servers;
    const committed = new Promise((resolve) => {
      waiter = (store) => { if (store.servers !== before && !store.isLoading) resolve(store); };
    });
    await latest.fetchServers(1, overrides);
    const store = await committed;
    if (store.servers.length !== 1000) throw new Error(`expected 1000 servers, got ${store.servers.length}`);
  }, rounds);
  const url = `${site.url}/api/servers?region=all&page=1&per_page=1000`;
  const raw = await timeAsync(async () => { await (await fetch(url)).json(); }, rounds);
  unmount();
  console.info('fetchServers, 1,000 records from the sample site on loopback');
  console.info(`  plain fetch + JSON         median ${fmt(raw.median)}, mean ${fmt(raw.mean)}`);
  console.info(`  fetchServers to commit     median ${fmt(endToEnd.median)}, mean ${fmt(endToEnd.mean)}  (ratio ${(endToEnd.median / raw.median).toFixed(2)}x plain fetch)`);
} finally {
  await site.close();
}
