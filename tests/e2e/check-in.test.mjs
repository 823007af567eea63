// The check-in tab in the real program when the program's own road to the forum fails: the page's
// fetch takes over and reaches a forum on a loopback port of its own, and a forum nobody answers
// at is told in the check-in's own words, not in the engine's.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { FORUM_PORT, launchProgram } from './lib/harness.mjs';
import { CHECKIN_ID, SAMPLE_ACCOUNT, startSampleForumApi } from '../../tools/sample-forum-api/forum-api.mjs';

let app;
let forum;

before(async () => {
  forum = await startSampleForumApi({ port: FORUM_PORT, lifetimeMs: 300_000 });
  app = await launchProgram();
  await app.click(await app.find("//header//button[normalize-space(.)='登录']"));
  const dialog = "//div[@role='dialog'][.//h2[normalize-space(.)='用户登录']]";
  await app.type(await app.find(`${dialog}//input[@placeholder='输入您的 SteamID64']`), SAMPLE_ACCOUNT.steamid64);
  await app.type(await app.find(`${dialog}//input[@type='password']`), SAMPLE_ACCOUNT.securecode);
  await app.click(await app.find(`${dialog}//button[@type='submit']`));
  await app.waitFor(`return document.querySelector('[data-testid="forum-user"]')?.textContent === ${JSON.stringify(SAMPLE_ACCOUNT.username)}`);
  await app.click(await app.find("//button[@role='tab'][normalize-space(.)='Check-in']"));
});
after(async () => {
  await app?.quit();
  app?.cleanUp();
  await forum?.close();
});

const checkIns = () => forum.control.requests().filter((r) => r.method === 'POST' && r.path === `/plugin.php?id=${CHECKIN_ID}`);
/** A script expression: what the tab shows after a check-in, or null while it shows neither. */
const outcome = `(() => {
  const result = document.querySelector('[data-testid="checkin-result"]');
  const error = document.querySelector('[role="alert"]');
  return (result || error) && { result: result?.textContent ?? null, error: error?.textContent ?? null };
})()`;

test('a check-in the program could not post goes again through the page and reaches the forum on its port', async () => {
  forum.control.setRules([{ id: CHECKIN_ID, status: 500, body: { message: 'busy' }, times: 1 }]);
  await app.click(await app.find("//button[normalize-space(.)='Check In Now']"));
  assert.deepEqual(await app.waitFor(`return ${outcome}`), { result: '签到成功，获得 10 积分', error: null });
  const posts = checkIns();
  assert.equal(posts.length, 2);
  // The second post is the page's own: it carries the page's origin.
  assert.equal(posts[0].headers.origin, undefined);
  assert.match(posts[1].headers.origin ?? '', /^vorn:/);
});

test('with the forum unreachable the check-in says the network failed, in its own words', async () => {
  await forum.close();
  forum = undefined;
  await app.click(await app.find("//button[normalize-space(.)='Check In Now']"));
  // The program's road fails first, then the page's own fetch: each finds the port closed at once.
  const shown = await app.waitFor(`return document.querySelector('[role="alert"]') && ${outcome}`);
  assert.deepEqual(shown, { result: null, error: '网络请求失败，请检查网络连接' });
  await app.saveScreenshot('check-in-unreachable');
});
