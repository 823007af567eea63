// A bridge call answered long after the last bridge traffic, in the real program under Xvfb: the
// web engine lets its shared script context go after 10 s without use, so these waits are real
// seconds, never scaled.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { launchProgram, scaled, sleep } from './lib/harness.mjs';

const ANSWER_AFTER_MS = 12_000;
const QUIET_AFTER_MS = 20_000;
const CALLS = 100;

let app;
let slow;
let slowUrl;
before(async () => {
  // Answers each request only after the engine's idle time has passed.
  slow = createServer((req, res) => {
    setTimeout(() => res.end('late'), ANSWER_AFTER_MS);
  });
  await new Promise((r) => slow.listen(0, '127.0.0.1', r));
  slowUrl = `http://127.0.0.1:${slow.address().port}/slow`;
  app = await launchProgram();
});
after(async () => {
  await app?.quit();
  app?.cleanUp();
  slow?.closeAllConnections();
  slow?.close();
});

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

/** Records the page's bridge traffic, and waits until every call has its answer and two seconds passed without any. */
function quietBridge(program) {
  return program.executeAsync(
    `const [timeoutMs, done] = arguments;
     const seen = (window.__traffic = { calls: 0, answers: 0, last: Date.now() });
     document.addEventListener('vorn-bridge-call', () => { seen.calls++; seen.last = Date.now(); }, true);
     document.addEventListener('vorn-bridge-answer', () => { seen.answers++; seen.last = Date.now(); }, true);
     const end = Date.now() + timeoutMs;
     (function wait() {
       if (Date.now() - seen.last >= 2000 || Date.now() > end) return done(Date.now() <= end);
       setTimeout(wait, 100);
     })();`,
    [scaled(30_000)],
    scaled(30_000),
  );
}

test('calls answered after 12 s of quiet leave the program running, and the next call answers', async () => {
  // The list's own refresh would be bridge traffic in the quiet time.
  await app.execute(`localStorage.setItem('autoRefreshInterval', '0')`);
  await app.reload();
  await app.waitFor('return document.getElementById("root").childElementCount > 0');
  assert.equal(await quietBridge(app), true, 'the page kept calling the shell');
  await app.execute('window.__traffic.calls = 0; window.__traffic.answers = 0;');
  const pid = app.pid();

  // One late answer met the fault now and then; a hundred of them, every time.
  const started = Date.now();
  const outcome = await app.executeAsync(
    `const [url, count, done] = arguments;
     const fetchOne = (i) => window.__VORN_IPC__.invoke('plugin:http|fetch',
       { method: 'GET', url: url + '?' + i, headers: [], body: null, connectTimeout: null, redirect: null });
     Promise.all(Array.from({ length: count }, (_, i) => fetchOne(i)))
       .then((answers) => done({ bodies: answers.map((a) => atob(a.body)) }), (e) => done({ error: String(e) }));`,
    [slowUrl, CALLS],
    ANSWER_AFTER_MS + scaled(30_000),
  );
  assert.deepEqual(outcome, { bodies: Array(CALLS).fill('late') });
  assert.ok(Date.now() - started >= ANSWER_AFTER_MS, 'answered before the quiet time was over');

  await sleep(QUIET_AFTER_MS);
  assert.equal(alive(pid) && !existsSync(join(app.runDir, 'exit-code')), true, `the program ended:\n${app.stderr().slice(-2000)}`);
  // Nothing but these calls crossed the bridge in all that time.
  assert.deepEqual(await app.execute('return [window.__traffic.calls, window.__traffic.answers]'), [CALLS, CALLS]);
  assert.deepEqual(await app.invoke('has_stored_credentials', {}), { ok: true, value: false });
});
