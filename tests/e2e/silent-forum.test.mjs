// The forum login and the check-in in the real program against a slow forum and one that takes
// each post and never answers. A slow answer is waited for and shown, and nothing is posted
// again; a forum that never answers ends each road at the HTTP service's bound, the failure shows
// in the page's own words and the button works again. The check-in and the login each run in a
// program of their own, side by side, so their long waits overlap.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { FORUM_PORT, launchProgram, until } from './lib/harness.mjs';
import { CHECKIN_ID, LOGIN_ID, SAMPLE_ACCOUNT, startSampleForumApi } from '../../tools/sample-forum-api/forum-api.mjs';

// The HTTP service's bound for a caller that sends none (src/services/http/fetch_types.hpp): the
// login and each check-in road wait that long. The waits below are stretched by the harness.
const SERVICE_BOUND_MS = 60_000;
const SLOW_FORUM_MS = 25_000;
const MARGIN_MS = 30_000;
// A wait of minutes asks the page once a second, not ten times.
const LONG_POLL_MS = 1000;

let checkInApp;
let loginApp;
let forum;

before(async () => {
  forum = await startSampleForumApi({ port: FORUM_PORT, lifetimeMs: 600_000 });
  [checkInApp, loginApp] = await Promise.all([launchProgram(), launchProgram()]);
  // The check-in's program signs in before the login's program scripts the forum's login.
  await logIn(checkInApp);
  await signedIn(checkInApp);
});
after(async () => {
  await Promise.all([checkInApp, loginApp].map(async (app) => {
    await app?.quit();
    app?.cleanUp();
  }));
  await forum?.close();
});

// Each program scripts the endpoint it uses, and only that one.
const rules = new Map();
function ruleFor(id, rule) {
  if (rule) rules.set(id, { id, ...rule });
  else rules.delete(id);
  forum.control.setRules([...rules.values()]);
}

const DIALOG = "//div[@role='dialog'][.//h2[normalize-space(.)='用户登录']]";
const posts = (id) => forum.control.requests().filter((r) => r.method === 'POST' && r.path === `/plugin.php?id=${id}`);

async function logIn(app) {
  await app.click(await app.find("//header//button[normalize-space(.)='登录']"));
  await app.type(await app.find(`${DIALOG}//input[@placeholder='输入您的 SteamID64']`), SAMPLE_ACCOUNT.steamid64);
  await app.type(await app.find(`${DIALOG}//input[@type='password']`), SAMPLE_ACCOUNT.securecode);
  await app.click(await app.find(`${DIALOG}//button[@type='submit']`));
}
const signedIn = (app, timeoutMs) =>
  app.waitFor(
    `return document.querySelector('[data-testid="forum-user"]')?.textContent === ${JSON.stringify(SAMPLE_ACCOUNT.username)}`,
    { timeoutMs, intervalMs: LONG_POLL_MS },
  );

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

const checkInResult = (text, timeoutMs) =>
  checkInApp.waitFor(`return document.querySelector('[data-testid="checkin-result"]')?.textContent === ${JSON.stringify(text)}`, {
    timeoutMs,
    intervalMs: LONG_POLL_MS,
  });
const checkInBusy = () =>
  checkInApp.execute(`
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent.includes('Checking in'));
    return button ? button.disabled : null;`);

describe('a slow forum, and one that never answers', { concurrency: 2 }, () => {
  it('the check-in: a slow answer shows after one post; no answer ends both roads, and the button works again', async () => {
    const app = checkInApp;
    await app.click(await app.find("//button[@role='tab'][normalize-space(.)='Check-in']"));

    ruleFor(CHECKIN_ID, { delayMs: SLOW_FORUM_MS });
    await app.click(await app.find("//button[normalize-space(.)='Check In Now']"));
    await checkInResult('签到成功，获得 10 积分', SLOW_FORUM_MS + MARGIN_MS);
    assert.equal(posts(CHECKIN_ID).length, 1, 'one post, answered by the forum');

    ruleFor(CHECKIN_ID, { hold: true });
    await app.click(await app.find("//button[normalize-space(.)='Check In Now']"));
    await until(() => posts(CHECKIN_ID).length === 2, "the program's post at the forum");
    assert.equal(await checkInBusy(), true);
    const shown = await app.waitFor(checkInFailure, { timeoutMs: 2 * SERVICE_BOUND_MS + MARGIN_MS, intervalMs: LONG_POLL_MS });
    assert.deepEqual(shown, { alert: '签到请求失败，请稍后重试', button: 'Check In Now', disabled: false });
    const held = posts(CHECKIN_ID).slice(1);
    assert.equal(held.length, 2, 'one post a road');
    // First the program's road, then the page's own fetch, which carries the page's origin.
    assert.equal(held[0].headers.origin, undefined);
    assert.match(held[1].headers.origin ?? '', /^vorn:/);
    await app.saveScreenshot('check-in-silent-forum');

    ruleFor(CHECKIN_ID, null);
    await app.click(await app.find("//button[normalize-space(.)='Check In Now']"));
    // The slow forum counted the day's check-in; the held posts it never took in.
    await checkInResult('今天已经签到过了');
    assert.equal(posts(CHECKIN_ID).length, 4);
  });

  it('the login dialog: a slow answer logs in after one post; no answer fails at the bound, and the button logs in again', async () => {
    const app = loginApp;
    const before = posts(LOGIN_ID).length;
    ruleFor(LOGIN_ID, { delayMs: SLOW_FORUM_MS });
    await logIn(app);
    await signedIn(app, SLOW_FORUM_MS + MARGIN_MS);
    assert.equal(posts(LOGIN_ID).length, before + 1);

    await app.click(await app.find("//header//button[@title='注销']"));
    ruleFor(LOGIN_ID, { hold: true });
    // The dialog keeps the values typed before.
    await app.click(await app.find("//header//button[normalize-space(.)='登录']"));
    await app.click(await app.find(`${DIALOG}//button[@type='submit']`));
    await until(() => posts(LOGIN_ID).length === before + 2, 'the login post at the forum');
    assert.equal(await app.execute(`return document.querySelector('[role="dialog"] button[type="submit"]').disabled`), true);

    const shown = await app.waitFor(dialogFailure, { timeoutMs: SERVICE_BOUND_MS + MARGIN_MS, intervalMs: LONG_POLL_MS });
    assert.deepEqual(shown, { alert: '登录请求失败: request timed out', submit: '登录', disabled: false });
    // The program's road only: inside the program the page's own fetch is no second road of the login.
    assert.equal(posts(LOGIN_ID).length, before + 2);
    assert.equal(posts(LOGIN_ID).at(-1).headers.origin, undefined);

    ruleFor(LOGIN_ID, null);
    await app.click(await app.find(`${DIALOG}//button[@type='submit']`));
    await signedIn(app);
  });
});
