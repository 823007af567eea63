// The monitor tab in the real program: a rule made in the editor for a local favourite, a check
// that matches it, the alert posted to a custom webhook through the shell's HTTP service, and
// the rules kept in the native data file across reloads of the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { SITE_PORT, SITE_URL, launchProgram, scaled, startFakeGameServer, until } from './lib/harness.mjs';
import { startSampleSite } from '../../tools/sample-site/site.mjs';
import { startSampleWebhook } from '../../tools/sample-webhook/webhook.mjs';


const RULE_NAME = 'Loopback ZE watch';
const TYPED_PATTERN = '  ze_loop*  ';
const PATTERN = 'ze_loop*';
const RULE_KEYS = [
  'id', 'name', 'enabled', 'serverMode', 'selectedServers', 'mapPatterns', 'minPlayers', 'notifyDesktop',
  'notifyDiscord', 'discordWebhookUrl', 'notifyServerChan', 'serverChanKey', 'cooldownSeconds', 'requiredMatches',
  'autoJoin', 'createdAt',
];

let app;
let site;
let hook;
let ze;
let dust;
let zeAddress;
let dustAddress;
let hookUrl;
const dataFile = () => join(app.runDir, 'data', 'com.vorn.server-browser', 'monitor_data.json');

before(async () => {
  ze = await startFakeGameServer({ name: 'Loopback ZE Arena', map: 'ZE_Loopback_v2', players: 12, 'max-players': 64, bots: 0, challenge: 'required' });
  dust = await startFakeGameServer({ name: 'Loopback Dust Yard', map: 'de_dust2', players: 20, 'max-players': 32, bots: 0 });
  zeAddress = `127.0.0.1:${ze.port}`;
  dustAddress = `127.0.0.1:${dust.port}`;
  site = await startSampleSite({ port: SITE_PORT, count: 20, seed: 5, lifetimeMs: 300_000 });
  hook = await startSampleWebhook({ lifetimeMs: 300_000 });
  hookUrl = hook.customUrl('monitor-alerts');
  app = await launchProgram();
});
after(async () => {
  await app?.quit();
  app?.cleanUp();
  await site?.close();
  await hook?.close();
  ze?.stop();
  dust?.stop();
});


const customPosts = () => hook.control.requests().filter((r) => r.kind === 'custom');
const textOf = (testId) => app.execute(`return document.querySelector('[data-testid="${testId}"]')?.innerText ?? null`);

async function addLocalFavourite(address) {
  await app.click(await app.find("(//button[normalize-space(.)='Add Server'])[1]"));
  await app.type(await app.find("//div[@role='dialog']//input"), address);
  await app.click(await app.find("//div[@role='dialog']//button[normalize-space(.)='Add Server']"));
  await app.waitFor(`return !document.querySelector('[role="dialog"]') &&
    JSON.parse(localStorage.getItem('tamel-desktop-state') || '{}').favorites?.some?.((f) => JSON.stringify(f).includes(${JSON.stringify(address)}))`);
}

/** Brings the element to the middle of the window first: toasts and the floating switch cover the bottom corner. */
async function reach(xpath) {
  const element = await app.find(xpath);
  await app.execute('arguments[0].scrollIntoView({ block: "center", behavior: "instant" })', [{ 'element-6066-11e4-a52e-4f735466cecf': element }]);
  return element;
}

const press = async (xpath) => app.click(await reach(xpath));

async function openMonitorTab() {
  await app.click(await app.find("//button[@role='tab' and @title='Monitor']"));
  await app.waitFor('const s = document.querySelector(\'[data-testid="monitor-content"]\'); return !!s && s.offsetParent !== null');
}

test('two local favourites are added on the servers tab', async () => {
  await app.click(await app.find("//button[starts-with(normalize-space(.), '本地收藏')]"));
  await addLocalFavourite(zeAddress);
  await addLocalFavourite(dustAddress);
  await app.waitFor(`const names = [...document.querySelectorAll('[data-testid="server-card"] h3')].map((h) => h.textContent);
    return names.includes('Loopback ZE Arena') && names.includes('Loopback Dust Yard')`, { timeoutMs: 20_000 });
});

test('the custom webhook channel is switched on and pointed at the receiver', async () => {
  await openMonitorTab();
  assert.match(await textOf('monitor-rules'), /No monitor rules yet/);
  // Nothing to watch yet: monitoring cannot be started.
  assert.equal(await app.execute("return [...document.querySelectorAll('button')].filter((b) => b.innerText.trim() === 'Start Monitor').every((b) => b.disabled)"), true);
  await press("//button[@role='switch' and @aria-label='Custom Webhook']");
  const field = await reach("//input[@aria-label='Custom Webhook']");
  await app.type(field, hookUrl);
  const stored = await app.waitFor(`const s = JSON.parse(localStorage.getItem('tamel_monitor_notify') || '{}');
    return s.customWebhookUrl === ${JSON.stringify(hookUrl)} && s.notifyCustomWebhook === true && s`);
  // The other channels keep their defaults.
  assert.equal(stored.notifyDesktop, true);
  assert.equal(stored.notifyDiscord, false);
  assert.equal(stored.customMessageTemplate, '');
});

test('a rule made in the editor matches the favourite and raises one alert through the webhook', async () => {
  await press("//button[normalize-space(.)='Add Rule']");
  await app.find("//div[@role='dialog']//h2[normalize-space(.)='New Rule']");
  await app.type(await reach("//div[@role='dialog']//input[@placeholder='e.g. ZE Map Alert']"), RULE_NAME);
  // Both local favourites are watched; only one of them is on a map the pattern accepts.
  for (const address of [zeAddress, dustAddress]) {
    const row = `//div[@role='dialog']//label[@data-testid='picker-row'][.//span[normalize-space(.)='${address}']]`;
    await press(row);
    await app.waitFor(`return document.evaluate(${JSON.stringify(`${row}//input`)}, document, null, 9, null).singleNodeValue?.checked === true`);
  }
  await app.find("//div[@role='dialog']//p[contains(., '(2 selected)')]");
  const save = "//div[@role='dialog']//button[normalize-space(.)='Save Rule']";
  // No pattern yet: the rule cannot be saved.
  assert.equal(await app.execute(`return document.evaluate(${JSON.stringify(save)}, document, null, 9, null).singleNodeValue.disabled`), true);
  await app.type(await reach("//div[@role='dialog']//input[@placeholder='e.g. ze_*, *dust*, de_mirage']"), TYPED_PATTERN);
  await press("//div[@role='dialog']//button[normalize-space(.)='Add']");
  await app.find(`//div[@role='dialog']//li[normalize-space(.)='${PATTERN}']`);
  await app.saveScreenshot('monitor-rule-editor');
  await press(save);

  await app.find("//div[@role='dialog']//*[normalize-space(.)='Start Monitoring?']");
  await press("//div[@role='dialog']//button[normalize-space(.)='Start Monitor']");

  const matched = await app.waitFor(`const rows = [...document.querySelectorAll('[data-testid="matched-row"]')];
    return rows.length > 0 && rows.map((r) => r.innerText)`, { timeoutMs: 20_000 });
  assert.equal(matched.length, 1);
  assert.match(matched[0], /Loopback ZE Arena/);
  assert.ok(matched[0].includes(zeAddress));
  assert.match(matched[0], /ZE_Loopback_v2/);
  assert.match(matched[0], /12\/64/);
  assert.doesNotMatch(matched[0], /Dust/);
  // The desktop channel is on by default; its toast (shown for 8 s) carries the message.
  const toast = await app.execute(`return [...document.querySelectorAll('[role="status"]')].map((t) => t.innerText)
    .find((text) => text.includes('🎮 Loopback ZE Arena') && text.includes('Map: ZE_Loopback_v2')) ?? null`);
  assert.match(toast ?? '', /Players: 12\/64/);

  const [post] = await hook.control.waitFor(1, scaled(15_000));
  assert.equal(post.kind, 'custom');
  assert.equal(post.method, 'POST');
  assert.equal(post.path, new URL(hookUrl).pathname);
  assert.match(post.headers['content-type'], /^application\/json/);
  // It left from the native side, not from the web view.
  assert.equal(post.headers.origin, undefined);
  assert.doesNotMatch(post.headers['user-agent'] ?? '', /AppleWebKit/);
  const body = post.json;
  assert.deepEqual(Object.keys(body), [
    'event', 'server_name', 'map_name', 'players', 'max_players', 'address', 'rule_name', 'matched_pattern',
    'timestamp', 'message', 'map_image_url',
  ]);
  assert.equal(body.event, 'map_alert');
  assert.equal(body.server_name, 'Loopback ZE Arena');
  assert.equal(body.map_name, 'ZE_Loopback_v2');
  assert.equal(body.players, 12);
  assert.equal(body.max_players, 64);
  assert.equal(body.address, zeAddress);
  assert.equal(body.rule_name, RULE_NAME);
  assert.equal(body.matched_pattern, PATTERN);
  assert.match(body.timestamp, /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
  assert.equal(body.message, '🎮 Loopback ZE Arena | Map: ZE_Loopback_v2 | Players: 12/64');
  assert.equal(body.map_image_url, `${SITE_URL}/mapimage/ZE_Loopback_v2.webp`);

  const recent = await app.waitFor(`const rows = [...document.querySelectorAll('[data-testid="recent-row"]')];
    return rows.length > 0 && rows.map((r) => r.innerText)`);
  assert.equal(recent.length, 1);
  assert.ok(recent[0].includes(`📋 ${RULE_NAME}`));
  // The count moves once the check has sent all its alerts, each awaited in turn.
  await app.waitFor('return /^[1-9]/.test(document.querySelector(\'[data-testid="monitor-check-count"]\').innerText)');
  assert.equal(customPosts().length, 1);
  assert.equal(await app.execute("return document.querySelector('[data-testid=\"monitor-control\"] [role=\"alert\"]')"), null);
  assert.equal(await app.execute("return [...document.querySelectorAll('button')].some((b) => b.innerText.trim() === 'Stop Monitor')"), true);
  // Both watched servers show live in the monitored servers panel.
  const watched = await app.waitFor(`const rows = [...document.querySelectorAll('[data-testid="monitored-row"]')].map((r) => r.innerText);
    return rows.length === 2 && rows.every((r) => r.includes('🗺️')) && rows`);
  assert.match(watched[0], /Loopback ZE Arena[\s\S]*ZE_Loopback_v2/);
  assert.match(watched[1], /Loopback Dust Yard[\s\S]*de_dust2[\s\S]*20\/32/);
  await app.saveScreenshot('monitor-matched');
});

test('the rules are mirrored to the private native data file', async () => {
  await until(() => existsSync(dataFile()), 'the monitor data file');
  assert.equal(statSync(dataFile()).mode & 0o777, 0o600);
  const text = readFileSync(dataFile(), 'utf8');
  assert.equal(text, await app.execute("return localStorage.getItem('tamel_monitor_rules')"));
  const rules = JSON.parse(text);
  assert.equal(rules.length, 1);
  const [rule] = rules;
  assert.deepEqual(Object.keys(rule), RULE_KEYS);
  assert.match(rule.id, /^rule_\d+_[0-9a-z]{1,9}$/);
  assert.equal(rule.name, RULE_NAME);
  assert.equal(rule.enabled, true);
  assert.deepEqual(rule.selectedServers, [zeAddress, dustAddress]);
  assert.deepEqual(rule.mapPatterns, [PATTERN]);
  assert.equal(rule.minPlayers, 0);
  assert.equal(rule.cooldownSeconds, 60);
  assert.equal(rule.requiredMatches, 1);
  assert.equal(rule.autoJoin, false);
  assert.match(rule.createdAt, /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
});

async function reloadPage() {
  await app.reload();
  await app.waitFor('return document.readyState === "complete" && !!document.querySelector(\'[data-testid="monitor-content"]\')');
}

test('after a reload the rule is back and monitoring resumes', async () => {
  const before = readFileSync(dataFile(), 'utf8');
  await reloadPage();
  await openMonitorTab();
  const cards = await app.waitFor(`const cards = [...document.querySelectorAll('[data-testid="rule-card"]')];
    return cards.length > 0 && cards.map((c) => c.innerText)`);
  assert.equal(cards.length, 1);
  assert.match(cards[0], new RegExp(RULE_NAME));
  assert.equal(await app.execute('return document.querySelector(\'[data-testid="rule-summary"]\').textContent'), '2 servers•1 patterns•');
  assert.ok(cards[0].includes(PATTERN));
  // The stored switch and an enabled rule start monitoring at once; the new page's check finds the match.
  await app.waitFor("return [...document.querySelectorAll('button')].some((b) => b.innerText.trim() === 'Stop Monitor')");
  await app.waitFor('return document.querySelectorAll(\'[data-testid="matched-row"]\').length === 1', { timeoutMs: 20_000 });
  assert.equal(readFileSync(dataFile(), 'utf8'), before);
});

test('with the local copy gone, the rules come back from the native file alone', async () => {
  await app.execute("localStorage.removeItem('tamel_monitor_rules')");
  const mtime = statSync(dataFile()).mtimeMs;
  const text = readFileSync(dataFile(), 'utf8');
  await reloadPage();
  await openMonitorTab();
  await app.waitFor(`return localStorage.getItem('tamel_monitor_rules') === ${JSON.stringify(text)}`);
  const cards = await app.waitFor(`const cards = [...document.querySelectorAll('[data-testid="rule-card"]')];
    return cards.length > 0 && cards.map((c) => c.innerText)`);
  assert.equal(cards.length, 1);
  assert.match(cards[0], new RegExp(RULE_NAME));
  // The start-up adoption writes local storage only, never back to the file.
  assert.equal(statSync(dataFile()).mtimeMs, mtime);
  assert.equal(readFileSync(dataFile(), 'utf8'), text);
  // The local list held no rule at mount, so monitoring starts off.
  await app.waitFor("return [...document.querySelectorAll('button')].some((b) => b.innerText.trim() === 'Start Monitor' && !b.disabled)");
  assert.equal(await app.execute("return localStorage.getItem('tamel_monitor_enabled')"), 'false');
  await app.saveScreenshot('monitor-after-reload');
});

test('switching the rule off is written to the file', async () => {
  await press(`//li[@data-testid='rule-card']//button[@role='switch' and @aria-label='${RULE_NAME}']`);
  const rules = await until(() => {
    const list = JSON.parse(readFileSync(dataFile(), 'utf8'));
    return list[0]?.enabled === false && list;
  }, 'the switched-off rule in the file', 10_000);
  assert.equal(rules.length, 1);
  assert.equal(rules[0].name, RULE_NAME);
  assert.deepEqual(rules[0].mapPatterns, [PATTERN]);
  assert.equal(await app.execute("return [...document.querySelectorAll('button')].filter((b) => b.innerText.trim() === 'Start Monitor').every((b) => b.disabled)"), true);
});

test('the webhook test sends the sample match filled into a custom template', async () => {
  const template = '{RULENAME} saw {mapname} on {servername} ({players}/{maxplayers}) at {address} via {pattern}';
  const area = await reach("//textarea[@placeholder='🎮 {servername} | Map: {mapname} | Players: {players}/{maxplayers}']");
  await app.type(area, template);
  await app.waitFor(`return JSON.parse(localStorage.getItem('tamel_monitor_notify') || '{}').customMessageTemplate === ${JSON.stringify(template)}`);
  const seen = customPosts().length;
  await press("//button[normalize-space(.)='Test Webhook']");
  const posts = await until(() => customPosts().length > seen && customPosts(), 'the test post', 15_000);
  const body = posts.at(-1).json;
  assert.equal(body.message, 'Test Rule saw ze_test_map on Test Server (32/64) at 127.0.0.1:27015 via ze_*');
  assert.equal(body.server_name, 'Test Server');
  assert.equal(body.rule_name, 'Test Rule');
  await app.find("//button[normalize-space(.)='✓ Success']");
});

test('the floating start button is always shown, and at the end of the page lies over no panel', async () => {
  await openMonitorTab();
  const button = 'document.querySelector(\'[data-testid="monitor-floating-toggle"]\')';
  const scroller = 'document.documentElement';
  const shownInWindow = `const b = ${button}.getBoundingClientRect();
    return getComputedStyle(${button}).visibility !== 'hidden' && b.width > 0 && b.top >= 0 && b.bottom <= innerHeight;`;
  // Two frames: whatever follows the scroll position has followed it by then.
  const settled = 'return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))';
  // The "Next Check" tile at the window's bottom, where the button floats: the button stays,
  // although the control panel's own switch is in sight.
  await app.execute(`document.querySelector('[data-testid="monitor-next-check"]').scrollIntoView({ block: 'end', behavior: 'instant' })`);
  await app.execute(settled);
  assert.equal(await app.execute(shownInWindow), true);
  // At the end it rests in its own room below the last panel, over nothing of the page.
  await app.execute(`${scroller}.scrollTo({ top: ${scroller}.scrollHeight, behavior: 'instant' })`);
  await app.waitFor(`return ${scroller}.scrollTop >= ${scroller}.scrollHeight - ${scroller}.clientHeight - 1`);
  await app.execute(settled);
  assert.equal(await app.execute(shownInWindow), true);
  const under = await app.execute(`const b = ${button}.getBoundingClientRect();
    const boxes = [...document.querySelector('[data-testid="monitor-content"]').children,
      ...document.querySelector('[data-testid="monitor-next-check"]').parentElement.parentElement.children];
    return boxes.map((el) => el.getBoundingClientRect())
      .filter((t) => t.left < b.right && t.right > b.left && t.top < b.bottom && t.bottom > b.top).length;`);
  assert.equal(under, 0);
});

test('what the desktop notification service does under Xvfb', async (t) => {
  // Not asserted: the run may or may not have a notification daemon on a session bus.
  const answer = await app.invoke('plugin:notification|notify', { title: 'Vorn e2e', body: 'probe', icon: null });
  t.diagnostic(`notify answered ${JSON.stringify(answer)}; DBUS_SESSION_BUS_ADDRESS=${process.env.DBUS_SESSION_BUS_ADDRESS ?? '(unset)'}`);
});
