// The forum login and the check-in in the real program when the forum takes each post and never
// answers: each road gives up at its own bound, the failure shows in the page's own words within a
// minute, the button works again, and each road posted once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { FORUM_PORT, launchProgram, until } from './lib/harness.mjs';
import { CHECKIN_ID, LOGIN_ID, SAMPLE_ACCOUNT, startSampleForumApi } from '../../tools/sample-forum-api/forum-api.mjs';

// Both check-in roads end well inside it; the waits below are stretched by the harness.
const FAILURE_LIMIT_MS = 60_000;

let app;
let forum;

before(async () => {
  forum = await startSampleForumApi({ port: FORUM_PORT, lifetimeMs: 600_000 });
  app = await launchProgram();
  await logIn();
  await signedIn();
});
after(async () => {
  await app?.quit();
  app?.cleanUp();
  await forum?.close();
});

const DIALOG = "//div[@role='dialog'][.//h2[normalize-space(.)='用户登录']]";
const posts = (id) => forum.control.requests().filter((r) => r.method === 'POST' && r.path === `/plugin.php?id=${id}`);

async function logIn() {
  await app.click(await app.find("//header//button[normalize-space(.)='登录']"));
  await app.type(await app.find(`${DIALOG}//input[@placeholder='输入您的 SteamID64']`), SAMPLE_ACCOUNT.steamid64);
  await app.type(await app.find(`${DIALOG}//input[@type='password']`), SAMPLE_ACCOUNT.securecode);
  await app.click(await app.find(`${DIALOG}//button[@type='submit']`));
}
const signedIn = () =>
  app.waitFor(`return document.querySelector('[data-testid="forum-user"]')?.textContent === ${JSON.stringify(SAMPLE_ACCOUNT.username)}`);

/** What the login dialog shows, once it shows a failure. */
const dialogFailure = `
  const dialog = [...document.querySelectorAll('[role="dialog"]')].find((d) => d.textContent.includes('用户登录'));
  const alert = dialog?.querySelector('[role="alert"]');
  const submit = dialog?.querySelector('button[type="submit"]');
  return alert && { alert: alert.textContent, submit: submit.textContent, disabled: submit.disabled };`;

/** What the check-in tab shows, once it shows an error. */
const checkInFailure = `
  const alert = document.querySelector('[role="alert"]');
  const button = [...document.querySelectorAll('button')].find((b) => /Check In Now|Checking in/.test(b.textContent));
  return alert && { alert: alert.textContent, button: button?.textContent.trim(), disabled: button?.disabled };`;

test('the check-in: each road ends at its bound, the error shows and the button works again', async () => {
  await app.click(await app.find("//button[@role='tab'][normalize-space(.)='Check-in']"));
  forum.control.setRules([{ id: CHECKIN_ID, hold: true }]);
  await app.click(await app.find("//button[normalize-space(.)='Check In Now']"));
  await until(() => posts(CHECKIN_ID).length === 1, "the program's post at the forum");
  const busy = await app.execute(`
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent.includes('Checking in'));
    return button ? button.disabled : null;`);
  assert.equal(busy, true);

  const shown = await app.waitFor(checkInFailure, { timeoutMs: FAILURE_LIMIT_MS });
  assert.deepEqual(shown, { alert: '签到请求失败，请稍后重试', button: 'Check In Now', disabled: false });
  const sent = posts(CHECKIN_ID);
  assert.equal(sent.length, 2, 'one post a road');
  // First the program's road, then the page's own fetch, which carries the page's origin.
  assert.equal(sent[0].headers.origin, undefined);
  assert.match(sent[1].headers.origin ?? '', /^vorn:/);
  await app.saveScreenshot('check-in-silent-forum');

  forum.control.setRules([]);
  await app.click(await app.find("//button[normalize-space(.)='Check In Now']"));
  await app.waitFor(`return document.querySelector('[data-testid="checkin-result"]')?.textContent === '签到成功，获得 10 积分'`);
  assert.equal(posts(CHECKIN_ID).length, 3);
});

test('the login dialog: the post ends at its bound, the failure shows and the button logs in again', async () => {
  await app.click(await app.find("//header//button[@title='注销']"));
  const before = posts(LOGIN_ID).length;
  forum.control.setRules([{ id: LOGIN_ID, hold: true }]);
  // The dialog keeps the values typed at the start.
  await app.click(await app.find("//header//button[normalize-space(.)='登录']"));
  await app.click(await app.find(`${DIALOG}//button[@type='submit']`));
  await until(() => posts(LOGIN_ID).length === before + 1, 'the login post at the forum');
  assert.equal(await app.execute(`return document.querySelector('[role="dialog"] button[type="submit"]').disabled`), true);

  const shown = await app.waitFor(dialogFailure, { timeoutMs: FAILURE_LIMIT_MS });
  assert.deepEqual(shown, { alert: '登录请求失败: request timed out', submit: '登录', disabled: false });
  // The program's road only: inside the program the page's own fetch is no second road of the login.
  assert.equal(posts(LOGIN_ID).length, before + 1);
  assert.equal(posts(LOGIN_ID).at(-1).headers.origin, undefined);

  forum.control.setRules([]);
  await app.click(await app.find(`${DIALOG}//button[@type='submit']`));
  await signedIn();
});
