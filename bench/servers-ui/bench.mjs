// Servers tab benchmark: the local favourites' filter and search over 10,000 records per keystroke,
// and one page of 100 cards rendered and committed. Prints figures and ratios; asserts nothing.
import { createRequire } from 'node:module';
import path from 'node:path';
import { performance } from 'node:perf_hooks';

const [bundle, ui] = process.argv.slice(2);
const { JSDOM } = createRequire(path.join(ui, 'package.json'))('jsdom');
const dom = new JSDOM('<!doctype html><div id="root"></div>', { url: 'http://127.0.0.1/' });
for (const key of ['window', 'document', 'localStorage', 'navigator', 'HTMLElement', 'HTMLIFrameElement', 'Node', 'Event', 'MouseEvent']) {
  Object.defineProperty(globalThis, key, { value: key === 'window' ? dom.window : dom.window[key], configurable: true, writable: true });
}
globalThis.IS_REACT_ACT_ENVIRONMENT = false;
console.log = () => {};
console.error = () => {};

const { makeServers } = await import('../../tools/sample-site/data.mjs');
const { startSampleSite } = await import('../../tools/sample-site/site.mjs');
const page = await import(bundle);

const fmt = (ms) => `${ms.toFixed(3)} ms`;
const median = (samples) => [...samples].sort((a, b) => a - b)[Math.floor(samples.length / 2)];

function time(fn, rounds) {
  for (let i = 0; i < Math.min(5, rounds); i++) fn();
  const samples = [];
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    fn();
    samples.push(performance.now() - start);
  }
  return median(samples);
}

// 1. Local favourites: every keystroke filters (online, game) and searches all rows, then takes one page.
const rows = page.readServerRecords(makeServers({ count: 10_000 }));
const typed = 'surf #12';
const keystrokes = [...typed].map((_, i) => typed.slice(0, i + 1));
const perPage = 20;
console.info(`local favourites: 10,000 records, typing "${typed}" (${keystrokes.length} keystrokes), page size ${perPage}`);
// The least a search can do: one lower-cased name test per row.
const floor = keystrokes.map((needle) => time(() => rows.filter((r) => r.name.toLowerCase().includes(needle)), 40));
for (const [label, filter] of [
  ['search only', { showOffline: true, game: '' }],
  ['online only + search', { showOffline: false, game: '' }],
  ['online + game chip + search', { showOffline: false, game: 'Counter-Strike 2' }],
]) {
  const perKey = keystrokes.map((search) => time(() => page.localPage(page.filterLocalRows(rows, { ...filter, search }), 1, perPage), 40));
  const mean = perKey.reduce((a, b) => a + b, 0) / perKey.length;
  const worst = Math.max(...perKey);
  const ratio = mean / (floor.reduce((a, b) => a + b, 0) / floor.length);
  console.info(`  ${label.padEnd(28)} mean ${fmt(mean)} per keystroke, worst ${fmt(worst)}  (ratio ${ratio.toFixed(2)}x a name-only test)`);
}
const shown = page.filterLocalRows(rows, { showOffline: false, game: '', search: typed }).length;
console.info(`  "${typed}" leaves ${shown} of 10,000 rows`);
console.info(`  game chips over all rows     ${fmt(time(() => page.gameChips(rows), 40))} (once per pass, not per keystroke)`);

// 2. One page of 100: render and commit inside the tab's providers. Each card asks the site for the
//    sign-in state once it is shown, so the page's base address is a sample site on loopback.
const site = await startSampleSite({ count: 100, lifetimeMs: 120_000 });
try {
  page.saveApiBaseUrl(site.url);
  const hundred = page.readServerRecords(makeServers({ count: 100 }));
  const container = document.getElementById('root');
  // Let the cards' sign-in checks finish, so they do not overlap the next round.
  let inFlight = 0;
  let sent = 0;
  const pageFetch = globalThis.fetch;
  globalThis.fetch = async (...args) => {
    inFlight++;
    sent++;
    try {
      const response = await pageFetch(...args);
      await response.clone().arrayBuffer();
      return response;
    } finally {
      inFlight--;
    }
  };
  const settle = async () => {
    await new Promise((r) => setTimeout(r, 5));
    while (inFlight > 0) await new Promise((r) => setTimeout(r, 5));
  };
  const checks = [];
  const renderRounds = async (kind, rounds) => {
    const samples = [];
    for (let i = 0; i < rounds + 3; i++) {
      sent = 0;
      const start = performance.now();
      const unmount = page.renderPage(container, hundred, kind);
      const took = performance.now() - start;
      if (i >= 3) samples.push(took);
      if (container.childElementCount !== 1) throw new Error('nothing rendered');
      await settle();
      if (kind === 'card') checks.push(sent);
      unmount();
    }
    return median(samples);
  };
  const skeleton = await renderRounds('skeleton', 20);
  const rowsTime = await renderRounds('row', 20);
  const cards = await renderRounds('card', 20);
  console.info('one page of 100, render + commit (median of 20, jsdom)');
  console.info(`  100 card placeholders        ${fmt(skeleton)}`);
  console.info(`  100 list rows                ${fmt(rowsTime)}  (ratio ${(rowsTime / skeleton).toFixed(2)}x placeholders)`);
  console.info(`  100 server cards             ${fmt(cards)}  (ratio ${(cards / skeleton).toFixed(2)}x placeholders, ${(cards / rowsTime).toFixed(2)}x rows)`);
  console.info(`  requests per page of cards: ${Math.min(...checks)} to ${Math.max(...checks)} (each card checks the sign-in once)`);
} finally {
  await site.close();
}
