// The servers tab in the real program: the site's list through the shell's HTTP service, a local
// favourite queried live over UDP, the detail view, and a join handed to the system.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { SITE_PORT, launchProgram, openedLinks, scaled, sleep, startFakeGameServer, until } from './lib/harness.mjs';
import { startSampleSite } from '../../tools/sample-site/site.mjs';


let app;
let site;
let live;
before(async () => {
  live = await startFakeGameServer({ name: 'Loopback Live Arena', map: 'de_nuke', players: 7, 'max-players': 16, challenge: 'required' });
  site = await startSampleSite({ port: SITE_PORT, count: 60, seed: 11, lifetimeMs: 300_000 });
  app = await launchProgram();
});
after(async () => {
  await app?.quit();
  await site?.close();
  live?.stop();
});

const cardNames = () =>
  app.execute('return [...document.querySelectorAll(\'[data-testid="server-card"] h3\')].map((h) => h.textContent)');

async function waitForCards(predicate = (names) => names.length > 0) {
  const end = Date.now() + scaled(20_000);
  for (;;) {
    const names = await cardNames();
    if (predicate(names)) return names;
    if (Date.now() > end) throw new Error(`cards never matched: ${JSON.stringify(names)}`);
    await sleep(200);
  }
}


test('the site list loads through the HTTP service and pages', async () => {
  const first = await waitForCards((names) => names.length === 20);
  const lists = () => site.control.requests().filter((r) => r.method === 'GET' && r.path.startsWith('/api/servers?'));
  assert.ok(lists().length >= 1);
  // Requests of the shell's HTTP service carry the client's own agent, not the web view's.
  assert.match(lists()[0].headers['x-client-ua'] ?? lists()[0].headers['user-agent'] ?? '', /Tamel-Desktop-HTTP\/1\.8\.0/);
  await app.saveScreenshot('servers-cards-light');
  await app.click(await app.find("(//button[@aria-label='Next' or @title='Next' or normalize-space(.)='Next'])[1]"));
  const second = await waitForCards((names) => names.length > 0 && names[0] !== first[0]);
  assert.equal(second.some((name) => first.includes(name)), false);
  assert.ok(lists().some((r) => new URL(`http://x${r.path}`).searchParams.get('page') === '2'));
});

test('a search narrows the list', async () => {
  const names = await waitForCards();
  const target = names[3];
  // The name's own number makes the word rare: "Deathmatch #34" matches one server, not a category.
  const word = target.split(/\s+/).slice(-2).join(' ');
  const box = await app.find("//input[@type='search' or @placeholder='Search servers...']");
  await app.type(box, word);
  const narrowed = await waitForCards((now) => now.length > 0 && now.length < 20 && now.includes(target));
  assert.ok(site.control.requests().some((r) => r.path.includes(encodeURIComponent(word)) || r.path.includes(word)));
});

test('a local favourite added by address is queried live and joins through the system', async () => {
  await app.click(await app.find("//button[starts-with(normalize-space(.), '本地收藏')]"));
  await app.click(await app.find("(//button[normalize-space(.)='Add Server'])[1]"));
  const field = await app.find("//div[@role='dialog']//input");
  await app.type(field, `127.0.0.1:${live.port}`);
  await app.click(await app.find("//div[@role='dialog']//button[normalize-space(.)='Add Server']"));
  const names = await waitForCards((now) => now.includes('Loopback Live Arena'));
  assert.ok(names.includes('Loopback Live Arena'));
  const text = await app.execute('return document.querySelector(\'[data-testid="server-card"]\').innerText');
  assert.match(text, /de_nuke/);
  assert.match(text, /7\s*\/\s*16/);
  await app.saveScreenshot('servers-local-light');

  await app.click(await app.find("(//div[@data-testid='server-card'])[1]//button[normalize-space(.)='Join Server']"));
  const link = await until(() => openedLinks(app.runDir).find((l) => l.includes(`127.0.0.1:${live.port}`)), 'the join link at the system handler');
  assert.match(link, /^steam(china)?:\/\//);
  assert.equal(await app.execute('return location.href'), 'vorn://app/index.html');
});

test('the detail view opens with its chart', async () => {
  await app.click(await app.find("//button[starts-with(normalize-space(.), '本地收藏')]"));
  await waitForCards((names) => names.length > 0 && !names.includes('Loopback Live Arena'));
  await app.click(await app.find("(//div[@data-testid='server-card'])[1]//h3"));
  const dialog = await app.find("//div[@role='dialog']");
  assert.ok(dialog);
  await app.waitFor('return document.querySelector(\'[role="dialog"] canvas\') !== null');
  await app.saveScreenshot('servers-detail-light');
  await app.execute('document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }))');
});

test('cards and list in light and dark', async () => {
  for (const dark of [false, true]) {
    for (const view of ['card', 'list']) {
      await app.execute(`localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: ${dark} }));
        const s = JSON.parse(localStorage.getItem('tamel-desktop-state') || '{}');
        s.viewMode = '${view}'; localStorage.setItem('tamel-desktop-state', JSON.stringify(s));`);
      await app.reload();
      await app.waitFor('return document.readyState === "complete" && !!document.querySelector("#root > *")');
      await app.waitFor(`return document.querySelectorAll('[data-testid="server-${view === 'card' ? 'card' : 'row'}"]').length > 0`);
      assert.equal(await app.execute('return document.documentElement.classList.contains("dark")'), dark);
      await app.saveScreenshot(`servers-${view}-${dark ? 'dark' : 'light'}`);
    }
  }
});

test('the frame keeps its width between the long list and a short tab', async () => {
  // The last test left the list view.
  const listShown = 'return document.querySelectorAll(\'[data-testid="server-card"], [data-testid="server-row"]\').length === 20';
  await app.waitFor(listShown, { timeoutMs: scaled(20_000) });
  // What moves sideways when the web view's scroll bar comes or goes, and whether the page scrolls.
  const frame = () =>
    app.execute(`return {
      tabBar: document.querySelector('[role="tablist"]').getBoundingClientRect().left,
      width: document.querySelector('main').getBoundingClientRect().width,
      scrolls: document.documentElement.scrollHeight > document.documentElement.clientHeight,
    }`);
  const long = await frame();
  await app.click(await app.find("//button[@role='tab' and @title='Check-in']"));
  await app.waitFor('return document.querySelector(\'[data-tab-page="checkin"]\') !== null');
  const short = await frame();
  await app.click(await app.find("//button[@role='tab' and @title='Servers']"));
  await app.waitFor(listShown, { timeoutMs: scaled(20_000) });
  assert.deepEqual([long.scrolls, short.scrolls], [true, false]);
  assert.deepEqual({ tabBar: short.tabBar, width: short.width }, { tabBar: long.tabBar, width: long.width });
});
