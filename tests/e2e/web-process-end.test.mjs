// A window whose web process ends (a crash, the memory limit, a kill) in the real program under
// Xvfb: its page is loaded again, and a page that keeps ending is left stopped.
//
// The driver ends its session when a page it drives loses its web process, while the program goes
// on: each check after such an end is made through a new session on the same program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { FORUM_PORT, FORUM_URL, SITE_PORT, attachProgram, launchProgram, programProcessesWith, quietPeriod, until, webProcessesOf } from './lib/harness.mjs';
import { startSampleSite } from '../../tools/sample-site/site.mjs';
import { startSampleForum } from '../../tools/sample-forum/forum.mjs';

const marker = `--e2e-web-process-end=${process.pid}-${Date.now()}`;
let launched;
let app;
let site;
let forum;
// Answers a moment after it is asked, so that a call is in flight when its page ends.
let slow;
let slowAsked = 0;
let slowAnswered = 0;
before(async () => {
  slow = createServer((req, res) => {
    slowAsked++;
    setTimeout(() => {
      res.end('late');
      slowAnswered++;
    }, 1500);
  });
  await new Promise((r) => slow.listen(0, '127.0.0.1', r));
  site = await startSampleSite({ port: SITE_PORT, count: 20, seed: 5, lifetimeMs: 300_000 });
  forum = await startSampleForum({ port: FORUM_PORT });
  launched = await launchProgram({ args: [marker] });
  app = launched;
});
after(async () => {
  if (app !== launched) app?.driver.kill('SIGKILL');
  try {
    process.kill(launched.pid(), 'SIGTERM');
  } catch {}
  await launched?.quit();
  launched?.cleanUp();
  await site?.close();
  await forum?.close();
  slow?.close();
});

/** A new session on the program, in place of one a page's end ended, switched to main. */
async function driveAgain() {
  if (app !== launched) app.driver.kill('SIGKILL');
  const [program] = programProcessesWith(marker);
  app = await attachProgram({ target: program.target, runDir: launched.runDir, waitForPage: false });
  // The new session brings a blank window of its own; main is the one showing the embedded page.
  await until(async () => {
    for (const handle of await app.windowHandles()) {
      await app.switchToWindow(handle);
      if (await app.execute('return location.href === "vorn://app/index.html" && document.readyState === "complete" && !!window.__VORN_IPC__').catch(() => false))
        return true;
    }
    return false;
  }, 'main in the new session');
}

function kill(pids) {
  for (const pid of pids) process.kill(pid, 'SIGKILL');
}

const listRequests = () => site.control.requests().filter((r) => r.method === 'GET' && r.path.startsWith('/api/servers?')).length;
const forumRequests = (path) => forum.requests().filter((r) => r.method === 'GET' && r.path === path).length;
const endLines = (label) => app.stderr().split('\n').filter((l) => l.startsWith(`[Shell] the page of window ${label} ended`));


test('main: a killed web process is replaced, the page loads again and asks for the list, and calls answer', async () => {
  await until(() => listRequests() > 0, 'the first list request');
  const listed = listRequests();
  const ended = webProcessesOf(app.pid());
  assert.ok(ended.length > 0, 'no web process under the program');
  // Its answer comes when the page that asked is gone, and goes to nobody.
  await app.execute(`window.__VORN_IPC__.invoke('plugin:http|fetch', { method: 'GET', url: arguments[0], headers: [], body: null,
    connectTimeout: null, redirect: null }).catch(() => {});`, [`http://127.0.0.1:${slow.address().port}/in-flight`]);
  await until(() => slowAsked === 1, 'the call in flight at its server');
  kill(ended);

  await until(() => webProcessesOf(app.pid()).some((pid) => !ended.includes(pid)), 'a new web process');
  await until(() => listRequests() > listed, 'the list asked for again');
  await until(() => slowAnswered === 1, 'the call in flight answered by its server');
  await driveAgain();
  assert.deepEqual(await app.invoke('has_stored_credentials'), { ok: true, value: false });
  assert.deepEqual(endLines('main'), ['[Shell] the page of window main ended (crashed); loading it again']);
});

test('a browser window loads its last address again, and after three ends within a minute stays stopped while main goes on', async () => {
  const own = webProcessesOf(app.pid());
  const label = 'e2e-ends';
  const open = (path) => app.invoke('open_url_in_browser_window', { windowLabel: label, url: `${FORUM_URL}${path}`, title: 'Ends' });
  assert.deepEqual(await open('/thread/1'), { ok: true, value: null });
  await until(() => forumRequests('/thread/1') > 0, 'the first address');
  // The window's last address, not the one it opened with, is what comes back.
  assert.deepEqual(await open('/thread/2'), { ok: true, value: null });
  await until(() => forumRequests('/thread/2') > 0, 'the second address');

  let windowProcesses = await until(() => {
    const added = webProcessesOf(app.pid()).filter((pid) => !own.includes(pid));
    return added.length ? added : null;
  }, "the window's web process");
  for (const end of [1, 2]) {
    const loads = forumRequests('/thread/2');
    kill(windowProcesses);
    await until(() => forumRequests('/thread/2') > loads, `the last address loaded again after end ${end}`);
    const ended = windowProcesses;
    windowProcesses = await until(() => {
      const added = webProcessesOf(app.pid()).filter((pid) => !own.includes(pid) && !ended.includes(pid));
      return added.length ? added : null;
    }, `the window's web process after end ${end}`);
  }
  const loads = forumRequests('/thread/2');
  kill(windowProcesses);
  await until(() => endLines(label).length === 3, 'the third end told');
  await quietPeriod(2000);
  assert.equal(forumRequests('/thread/2'), loads, 'loaded again after the third end');
  assert.equal(forumRequests('/thread/1'), 1);
  assert.deepEqual(endLines(label), [
    `[Shell] the page of window ${label} ended (crashed); loading it again`,
    `[Shell] the page of window ${label} ended (crashed); loading it again`,
    `[Shell] the page of window ${label} ended (crashed) for the third time within a minute; it is not loaded again`,
  ]);
  assert.deepEqual(webProcessesOf(app.pid()).filter((pid) => !own.includes(pid)), []);
  await driveAgain();
  assert.deepEqual(await app.invoke('has_stored_credentials'), { ok: true, value: false });
  assert.deepEqual(await app.invoke('close_window', { windowLabel: label }), { ok: true, value: null });
});
