// The local favourites against the web view's real storage limit: an import too large to be saved
// is refused as a whole and said so, the saved list stays and later changes are still saved; and
// a save that storage refuses is told once, not only in the console.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchProgram, startFakeGameServer } from './lib/harness.mjs';

const STATE_KEY = 'tamel-desktop-state';
const FILLER_KEY = 'e2e-storage-filler';
const START = ['127.0.0.1:9', '127.0.0.1:13'];

let app;
let games = [];

// Every toast title the page shows, kept as it appears (a toast fades by itself), and the page's
// file chooser answered with the text the test hands it instead of the system's dialog.
const WATCH_PAGE = `window.__vornToasts = [];
  new MutationObserver((records) => {
    for (const record of records) for (const node of record.addedNodes) {
      if (node.nodeType !== 1) continue;
      for (const toast of [node, ...node.querySelectorAll('[role="status"]')]) {
        if (toast.getAttribute('role') === 'status') window.__vornToasts.push(toast.querySelector('p')?.textContent ?? '');
      }
    }
  }).observe(document.body, { childList: true, subtree: true });
  window.__vornNextFile = null;
  const click = HTMLInputElement.prototype.click;
  HTMLInputElement.prototype.click = function () {
    if (this.type !== 'file' || window.__vornNextFile === null) return click.call(this);
    const file = new File([window.__vornNextFile], 'favorites.json', { type: 'application/json' });
    window.__vornNextFile = null;
    Object.defineProperty(this, 'files', { value: [file] });
    this.dispatchEvent(new Event('change'));
  };`;

/** Reloads the page, watches it again and shows the local favourites. */
async function reloadWatched() {
  await app.reload();
  await app.waitFor('return document.readyState === "complete" && !!document.querySelector("#root > *")');
  await app.execute(WATCH_PAGE);
  await app.click(await app.find("//button[starts-with(normalize-space(.), '本地收藏')]"));
}

/** The count the local-favourites button shows: the favourites the page holds. */
const shownCount = () => app.execute(`const button = [...document.querySelectorAll('button')].find((b) => b.textContent.startsWith('本地收藏'));
  return Number(button.querySelector('span')?.textContent ?? 0);`);
const stored = () => app.execute(`return JSON.parse(localStorage.getItem('${STATE_KEY}') || '{}')`);
const toasts = () => app.execute('return window.__vornToasts');

async function importText(script) {
  await app.execute(`window.__vornNextFile = ${script};`);
  await app.click(await app.find("//button[normalize-space(.)='Import']"));
}

before(async () => {
  app = await launchProgram();
  // Once the page has saved its own first state, so that it does not write over this one.
  await app.waitFor(`return localStorage.getItem('${STATE_KEY}') !== null`);
  await app.execute(`localStorage.setItem('${STATE_KEY}', JSON.stringify({ favorites: ${JSON.stringify(START)} }))`);
  await reloadWatched();
  // Added by address only once they answer live.
  games = await Promise.all(['First', 'Second'].map((name) => startFakeGameServer({ name: `Storage ${name}` })));
});
after(async () => {
  await app?.quit();
  app?.cleanUp();
  for (const game of games) game.stop();
});

test('an import of 200,000 addresses that storage cannot hold is refused whole, and a later change is still saved', async () => {
  // About 7 million characters saved, past the web view's limit of about 5 million per origin.
  await importText(`JSON.stringify(Array.from({ length: 200000 }, (_, i) => 'server-' + i + '.community.example:27015'))`);
  await app.waitFor("return window.__vornToasts.includes('Import refused')", { timeoutMs: 30_000 });
  assert.deepEqual((await stored()).favorites, START);
  assert.equal(await shownCount(), START.length);

  await importText(`'["127.0.0.1:17"]'`);
  await app.waitFor(`return JSON.parse(localStorage.getItem('${STATE_KEY}')).favorites.length === ${START.length + 1}`);
  assert.deepEqual(await toasts(), ['Import refused']);
  await reloadWatched();
  assert.deepEqual((await stored()).favorites, [...START, '127.0.0.1:17']);
});

test('a save storage refuses is told once, and again after a save has worked in between', async () => {
  // Fills the origin's storage to its very limit, so that a larger state no longer fits.
  await app.execute(`window.__vornFillStorage = () => {
    let low = 0, high = 8 * 1024 * 1024;
    while (low < high) {
      const size = Math.ceil((low + high) / 2);
      try { localStorage.setItem('${FILLER_KEY}', 'x'.repeat(size)); low = size; } catch { high = size - 1; }
    }
    localStorage.setItem('${FILLER_KEY}', 'x'.repeat(low));
    return low;
  };`);
  const TOLD = 'Favorites and list settings could not be saved';
  const told = async () => (await toasts()).filter((t) => t === TOLD).length;
  async function addServer(address) {
    // The button may sit under a toast, which a pointer's click would hit instead.
    await app.execute('arguments[0].click()', [{ 'element-6066-11e4-a52e-4f735466cecf': await app.find("(//button[normalize-space(.)='Add Server'])[1]") }]);
    await app.type(await app.find("//div[@role='dialog']//input"), address);
    await app.click(await app.find("//div[@role='dialog']//button[normalize-space(.)='Add Server']"));
    await app.waitFor(`return !document.querySelector('[role="dialog"]')`);
  }

  const view = (label) => app.find(`//div[@role='group']//button[@aria-label='${label}']`);
  const before = (await stored()).favorites;

  assert.ok((await app.execute('return window.__vornFillStorage()')) > 0);
  await addServer(`127.0.0.1:${games[0].port}`);
  await app.waitFor(`return window.__vornToasts.includes(${JSON.stringify(TOLD)})`);
  await app.click(await view('列表视图'));
  await app.click(await view('卡片视图'));
  assert.equal(await shownCount(), before.length + 1);
  assert.equal(await told(), 1);
  assert.deepEqual((await stored()).favorites, before);

  // Room again: the next change saves all of it, and a refusal after that is told anew.
  await app.execute(`localStorage.removeItem('${FILLER_KEY}')`);
  await app.click(await view('列表视图'));
  await app.waitFor(`return JSON.parse(localStorage.getItem('${STATE_KEY}')).favorites.length === ${before.length + 1}`);
  assert.ok((await app.execute('return window.__vornFillStorage()')) > 0);
  await addServer(`127.0.0.1:${games[1].port}`);
  await app.waitFor(`return window.__vornToasts.filter((t) => t === ${JSON.stringify(TOLD)}).length === 2`);
  await app.execute(`localStorage.removeItem('${FILLER_KEY}')`);
});
