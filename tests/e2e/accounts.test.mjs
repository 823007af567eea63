// The accounts in the real program: the site account's cloud favourites through the sign-in window,
// the forum account remembered across a restart, and the update dialog's link handed to the system.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, rmSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { FORUM_PORT, SITE_PORT, UPDATE_PORT, launchProgram, openedLinks, until } from './lib/harness.mjs';
import { startSampleSite } from '../../tools/sample-site/site.mjs';
import { startSampleForumApi, SAMPLE_ACCOUNT } from '../../tools/sample-forum-api/forum-api.mjs';
import { startSampleUpdate } from '../../tools/sample-update/server.mjs';

const SITE_TOKEN = 'sample-token';

let app;
let runDir;
let mainHandle;
let site;
let forum;
let update;

before(async () => {
  site = await startSampleSite({ port: SITE_PORT, count: 30, favorites: 5, seed: 7, lifetimeMs: 300_000 });
  forum = await startSampleForumApi({ port: FORUM_PORT, lifetimeMs: 300_000 });
  // No newer version until the update road: its dialog would cover the page for the others.
  update = await startSampleUpdate({ port: UPDATE_PORT, mode: 'same', lifetimeMs: 300_000 });
  app = await launchProgram();
  runDir = app.runDir;
  mainHandle = await app.windowHandle();
});
after(async () => {
  await app?.quit();
  app?.cleanUp();
  await site?.close();
  await forum?.close();
  await update?.close();
});


/** Script expressions for the first node an XPath finds, and for its text (null without one). */
const nodeAt = (xpath) => `document.evaluate(${JSON.stringify(xpath)}, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue`;
const textAt = (xpath) => `(${nodeAt(xpath)}?.textContent ?? null)`;
const text = (xpath) => `return ${textAt(xpath)}`;

const cardNames = () =>
  app.execute('return [...document.querySelectorAll(\'[data-testid="server-card"] h3\')].map((h) => h.textContent)');

async function restart() {
  await app.quit();
  // The next run writes its own exit code; the streams keep both runs.
  rmSync(join(runDir, 'exit-code'), { force: true });
  app = await launchProgram({ runDir });
  mainHandle = await app.windowHandle();
}

test('signing in to the site lists the cloud favourites with the bearer token, and logout returns to the panel', async () => {
  const expected = await fetch(`${site.url}/api/favorites/list?page=1&per_page=100`, {
    headers: { Authorization: `Bearer ${SITE_TOKEN}` },
  }).then((r) => r.json());
  assert.equal(expected.favorites.length, 5);
  site.control.clearRequests();

  await app.click(await app.find("//button[@role='tab'][normalize-space(.)='Favorites']"));
  await app.find("//*[@data-testid='site-login-panel']");
  await app.click(await app.find("//*[@data-testid='site-login-panel']//button[@data-provider='steam']"));

  // The site's sign-in page opens in the sign-in window; its link is the callback with the token.
  const signIn = await until(async () => (await app.windowHandles()).find((h) => h !== mainHandle), 'the sign-in window');
  await app.switchToWindow(signIn);
  await until(() => app.execute('return location.pathname === "/auth/steam/login" && !!document.getElementById("continue")').catch(() => false), 'the sign-in page');
  assert.equal(await app.execute('return location.search'), '?desktop=1');
  await app.click(await app.find('//a[@id="continue"]'));
  await app.switchToWindow(mainHandle);
  await until(async () => (await app.windowHandles()).length === 1, 'the sign-in window to close');

  await until(async () => (await cardNames()).length === 5, 'the five cloud favourites');
  assert.deepEqual(await cardNames(), expected.favorites.map((f) => f.current_name));
  assert.match(await app.execute(text("//*[@data-testid='favorites-summary']")), /^Welcome, sample_user1 · 5 Favorites$/);
  assert.equal(await app.execute('return localStorage.getItem("tamel_api_token")'), SITE_TOKEN);

  const lists = site.control.requests().filter((r) => r.method === 'GET' && r.path.startsWith('/api/favorites/list'));
  assert.ok(lists.length >= 1);
  for (const r of lists) assert.equal(r.headers.authorization, `Bearer ${SITE_TOKEN}`);
  // Sent by the shell's HTTP service, not the web view's fetch.
  assert.match(lists[0].headers['x-client-ua'] ?? lists[0].headers['user-agent'] ?? '', /Tamel-Desktop-HTTP\/1\.8\.0/);
  assert.ok(!app.stdout().includes(SITE_TOKEN) && !app.stderr().includes(SITE_TOKEN), 'the site token reached a log');
  await app.saveScreenshot('accounts-cloud-favorites');

  await app.click(await app.find("//button[@title='Logout']"));
  await app.find("//*[@data-testid='site-login-panel']");
  assert.equal(await app.execute('return localStorage.getItem("tamel_api_token")'), null);
  assert.equal(await app.execute('return localStorage.getItem("tamel_auth_status")'), null);
  assert.deepEqual(await cardNames(), []);
  await until(() => site.control.requests().some((r) => r.method === 'GET' && r.path === '/auth/logout'), 'the logout request');
});

test('a remembered forum login is sealed to its file and logs in by itself after a restart', async () => {
  const credentials = join(runDir, 'data', 'com.vorn.server-browser', 'credentials.enc');
  assert.equal(existsSync(credentials), false);
  await app.click(await app.find("//header//button[normalize-space(.)='登录']"));
  const dialog = "//div[@role='dialog'][.//h2[normalize-space(.)='用户登录']]";
  await app.type(await app.find(`${dialog}//input[@placeholder='输入您的 SteamID64']`), `  ${SAMPLE_ACCOUNT.steamid64} `);
  await app.type(await app.find(`${dialog}//input[@type='password']`), SAMPLE_ACCOUNT.securecode);
  // Remember-me starts on.
  assert.equal(await app.execute(`return ${nodeAt(`${dialog}//input[@type='checkbox']`)}.checked`), true);
  await app.saveScreenshot('accounts-forum-login');
  await app.click(await app.find(`${dialog}//button[@type='submit']`));

  await app.waitFor(`return ${textAt("//*[@data-testid='forum-user']")} === ${JSON.stringify(SAMPLE_ACCOUNT.username)}`);
  assert.equal(await app.execute(text(dialog)), null);
  const posts = forum.control.requests().filter((r) => r.method === 'POST');
  assert.equal(posts.length, 1);
  assert.equal(posts[0].path, '/plugin.php?id=quil_core_api:tamel_login');
  assert.equal(posts[0].headers['content-type'], 'application/x-www-form-urlencoded');
  assert.equal(posts[0].body, `steamid64=${SAMPLE_ACCOUNT.steamid64}&securecode=${SAMPLE_ACCOUNT.securecode}`);

  await until(() => existsSync(credentials), 'the credential file');
  assert.equal(statSync(credentials).mode & 0o777, 0o600);
  const sealed = readFileSync(credentials);
  for (const secret of [SAMPLE_ACCOUNT.securecode, SAMPLE_ACCOUNT.steamid64]) assert.ok(!sealed.includes(secret), `${secret} lies in the file`);
  const secrets = [SAMPLE_ACCOUNT.securecode, SAMPLE_ACCOUNT.user_auth];
  for (const secret of secrets) assert.ok(!app.stdout().includes(secret) && !app.stderr().includes(secret), `${secret} reached a log`);

  await restart();
  await app.waitFor(`return ${textAt("//*[@data-testid='forum-user']")} === ${JSON.stringify(SAMPLE_ACCOUNT.username)}`, { timeoutMs: 20_000 });
  const again = forum.control.requests().filter((r) => r.method === 'POST');
  assert.equal(again.length, 2);
  assert.equal(again[1].body, posts[0].body);
  for (const secret of secrets) assert.ok(!app.stdout().includes(secret) && !app.stderr().includes(secret), `${secret} reached a log`);
  await app.saveScreenshot('accounts-forum-auto-login');

  // Logout forgets the file, and the next start stays logged out.
  await app.click(await app.find("//header//button[@title='注销']"));
  await app.find("//header//button[normalize-space(.)='登录']");
  await until(() => !existsSync(credentials), 'the credential file to go');
  const checks = update.control.requests().length;
  await restart();
  await app.find("//header//button[normalize-space(.)='登录']");
  // The update check comes 1.5 s after start, well after an automatic login would have been sent.
  await until(() => update.control.requests().length > checks, 'the restarted page to settle');
  assert.equal(forum.control.requests().filter((r) => r.method === 'POST').length, 2);
  assert.equal(await app.execute(text("//*[@data-testid='forum-user']")), null);
});

test('a newer version shows the update dialog, and its download link goes to the system', async () => {
  update.control.set({ mode: 'newer', version: '1.9.0' });
  const seen = update.control.requests().length;
  await app.reload();
  const dialog = "//div[@role='dialog'][.//h2[normalize-space(.)='Update Available']]";
  await app.find(dialog, { timeoutMs: 20_000 });
  const shown = await app.execute(text(dialog));
  for (const part of ['A new version is available!', 'Current Version', 'v1.8.0', 'Latest Version', 'v1.9.0',
    'Release Date: 2025-06-01', "What's New", 'Later', 'Download Now']) {
    assert.ok(shown.includes(part), `${part} missing from ${shown}`);
  }
  // The changelog keeps its line breaks: each of its lines stands alone, one under the other at the box's left.
  const changelog = await app.execute(`const box = document.querySelector('[data-testid="update-changelog"]');
    const node = box.firstChild;
    let at = 0;
    const starts = node.data.split('\\n').map((line) => {
      const range = document.createRange(); range.setStart(node, at); range.setEnd(node, at + line.length);
      at += line.length + 1;
      const rects = [...range.getClientRects()].filter((r) => r.width > 0);
      return [Math.round(rects[0].left), Math.round(rects[0].top), new Set(rects.map((r) => Math.round(r.top))).size];
    });
    return { text: box.textContent, lefts: new Set(starts.map((s) => s[0])).size, lines: new Set(starts.map((s) => s[1])).size,
      unwrapped: starts.every((s) => s[2] === 1) }`);
  assert.deepEqual(changelog, { text: update.control.manifest().changelog, lefts: 1, lines: 3, unwrapped: true });
  const asked = update.control.requests().slice(seen);
  assert.equal(asked.length, 1);
  assert.equal(asked[0].headers['x-client-version'], '1.8.0');
  assert.equal(asked[0].headers['cache-control'], 'no-cache');
  await app.saveScreenshot('accounts-update');

  const download = update.control.manifest().download_url;
  await app.click(await app.find(`${dialog}//button[normalize-space(.)='Download Now']`));
  await until(() => openedLinks(runDir).includes(download), 'the download link at the system handler');
  await app.waitFor(`return ${textAt(dialog)} === null`);
  assert.equal(await app.execute('return location.href'), 'vorn://app/index.html');
  assert.deepEqual(await app.windowHandles(), [mainHandle]);
  assert.deepEqual(openedLinks(runDir).filter((l) => l.includes('/downloads/')), [download]);
});

test('"Later" skips that version at the next start; a manual check and a newer version show the dialog again', async () => {
  const dialog = "//div[@role='dialog'][.//h2[normalize-space(.)='Update Available']]";
  await app.reload();
  await app.click(await app.find(`${dialog}//button[normalize-space(.)='Later']`, { timeoutMs: 20_000 }));
  await app.waitFor(`return ${textAt(dialog)} === null`);
  assert.equal(await app.execute('return localStorage.getItem("tamel-dismissed-update-version")'), '1.9.0');

  const seen = update.control.requests().length;
  await app.reload();
  await until(() => update.control.requests().length > seen, 'the check at the next start');
  await app.click(await app.find("//button[@role='tab'][normalize-space(.)='Settings']"));
  const checkButton = "//button[normalize-space(.)='Check for Updates']";
  const check = await app.find(checkButton);
  assert.equal(await app.execute(text(dialog)), null, 'the skipped version was announced at start');
  // It lies below the fold, and the page scrolls smoothly: the driver's own scroll leaves it out of view.
  await app.execute(`${nodeAt(checkButton)}.scrollIntoView({ block: 'center', behavior: 'instant' })`);
  await app.click(check);
  await app.find(`${dialog}//*[@data-testid='update-latest'][normalize-space(.)='v1.9.0']`);
  await app.click(await app.find(`${dialog}//button[@title='Cancel']`));
  await app.waitFor(`return ${textAt(dialog)} === null`);

  update.control.set({ version: '1.9.1' });
  await app.reload();
  await app.find(`${dialog}//*[@data-testid='update-latest'][normalize-space(.)='v1.9.1']`, { timeoutMs: 20_000 });
});
