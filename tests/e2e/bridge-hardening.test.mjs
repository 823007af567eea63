// The bridge and the main window's navigation policy under attack, in the real program under Xvfb.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchProgram, openedLinks, scaled, until } from './lib/harness.mjs';
import { captureBridgeKey, droppedCallLines, postRawCalls, rawAnswers } from './lib/bridge-wire.mjs';

let app;
after(async () => {
  await app?.quit();
  app?.cleanUp();
});

async function mainProgram() {
  app ??= await launchProgram();
  return app;
}

/** A driver command the harness has no method for. */
async function driverPost(program, path, body) {
  const res = await fetch(`${program.base}${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  const json = await res.json();
  if (!res.ok) throw new Error(`${path}: ${json.value.error}: ${json.value.message}`);
  return json.value;
}

/** Runs `body` (an async function body with `ipc` in scope) in the page and answers what it returns. */
function inPage(program, body, args = []) {
  return program.executeAsync(
    `const done = arguments[arguments.length - 1];
     const args = Array.from(arguments).slice(0, -1);
     const ipc = window.__VORN_IPC__;
     const settle = (promise) => {
       let timer;
       const late = new Promise((r) => { timer = setTimeout(() => r({ pending: true }), ${scaled(15_000)}); });
       return Promise.race([promise.then((value) => ({ ok: true, value }), (error) => ({ ok: false, error })), late])
         .finally(() => clearTimeout(timer));
     };
     (async () => { ${body} })().then(done, (e) => done({ thrown: String(e) }));`,
    args,
  );
}

test('texts with lone surrogates reach the command with U+FFFD in their place, and the call is answered', async () => {
  const program = await mainProgram();
  const outcome = await inPage(
    program,
    `const lone = 'x' + String.fromCharCode(0xd800) + 'y' + String.fromCharCode(0xdc00);
     const saved = await settle(ipc.invoke('save_monitor_data', { data: lone }));
     const [loaded, name, key] = await Promise.all([
       settle(ipc.invoke('load_monitor_data', {})),
       settle(ipc.invoke('nope' + String.fromCharCode(0xdbff), {})),
       settle(ipc.invoke('save_monitor_data', { ['data' + String.fromCharCode(0xdfff)]: 'v' })),
     ]);
     return { saved, loaded, name, key };`,
  );
  assert.deepEqual(outcome.saved, { ok: true, value: null });
  assert.deepEqual(outcome.loaded, { ok: true, value: 'x\ufffdy\ufffd' });
  assert.deepEqual(outcome.name, { ok: false, error: 'Command nope\ufffd not found' });
  assert.deepEqual(outcome.key, {
    ok: false,
    error: 'invalid args `data` for command `save_monitor_data`: command save_monitor_data missing required key data',
  });
  // None of them counts as a call with a wrong key: the next drop is the first of its burst.
  const before = droppedCallLines(program.stderr()).length;
  await postRawCalls(program, `return [JSON.stringify({ key: 'wrong', cmd: 'nope', args: {} })];`);
  const lines = await until(() => {
    const now = droppedCallLines(program.stderr()).slice(before);
    return now.length ? now : null;
  }, 'the dropped-call line');
  assert.deepEqual(lines.map((l) => l.line), ["[Bridge] dropped 1 page call that did not carry this run's bridge key"]);
});

test('an answer of 32 MiB with NUL, quotes, line separators and astral characters arrives whole', async () => {
  const program = await mainProgram();
  const outcome = await inPage(
    program,
    `const piece = 'a\\u0000"\\\\\\u2028\\u{1F600}é\\n';
     const data = piece.repeat(Math.ceil((32 * 1024 * 1024) / piece.length));
     const saved = await settle(ipc.invoke('save_monitor_data', { data }));
     const loaded = await settle(ipc.invoke('load_monitor_data', {}));
     return { saved, whole: loaded.ok && loaded.value === data, length: loaded.ok ? loaded.value.length : loaded };`,
  );
  assert.deepEqual(outcome.saved, { ok: true, value: null });
  assert.equal(outcome.whole, true, `answered ${JSON.stringify(outcome.length)}`);
});

test('a frame inside the embedded page cannot reach the shell, even when handed the key', async () => {
  const program = await mainProgram();
  const key = await captureBridgeKey(program);
  // A sandbox gives the frame an opaque origin, as a foreign page has: main lets no other page
  // into a frame, so a blank one stands in for it.
  await program.execute(`const frame = document.createElement('iframe');
    frame.id = 'foreign'; frame.sandbox = 'allow-scripts'; frame.src = 'about:blank';
    frame.onload = () => { window.__foreignLoaded = true; };
    document.body.appendChild(frame);`);
  await program.waitFor('return window.__foreignLoaded === true');
  const frame = await program.find('#foreign', { css: true });
  await driverPost(program, '/frame', { id: { 'element-6066-11e4-a52e-4f735466cecf': frame } });
  let outcome;
  try {
    outcome = await program.executeAsync(
      `const [key, done] = arguments;
       const text = JSON.stringify({ key, cmd: 'load_monitor_data', args: {} });
       const outcome = { ipc: typeof window.__VORN_IPC__ };
       try { outcome.parent = typeof parent.document; } catch (e) { outcome.parent = 'refused'; }
       const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vorn;
       outcome.handler = typeof handler;
       if (!handler) { done(outcome); return; }
       handler.postMessage(text).then((reply) => done({ ...outcome, reply: String(reply) }), (e) => done({ ...outcome, reply: 'rejected ' + e }));`,
      [key],
    );
  } finally {
    await driverPost(program, '/frame', { id: null });
  }
  assert.deepEqual(outcome, { ipc: 'undefined', parent: 'refused', handler: 'undefined' });
  // The top frame itself still calls as before.
  assert.equal((await program.invoke('has_stored_credentials', {})).ok, true);
});

test('a burst of dropped calls holds no answer, is told in a line per second with its count, and good calls go on', async () => {
  const program = await mainProgram();
  const key = await captureBridgeKey(program);
  const before = droppedCallLines(program.stderr()).length;
  const WRONG = 3000;
  const MALFORMED = 300;
  const started = Date.now();
  await postRawCalls(
    program,
    `const texts = [];
     for (let i = 0; i < ${WRONG}; i++) texts.push(JSON.stringify({ key: 'wrong-' + i, cmd: 'load_monitor_data', args: {} }));
     for (let i = 0; i < ${MALFORMED}; i++) texts.push(i % 3 === 0 ? '{not json' : i % 3 === 1 ? '[]' : JSON.stringify({ cmd: 'x' }));
     return texts;`,
  );
  // Not even a text reaches the shell's relay this way.
  await program.execute(`document.dispatchEvent(new CustomEvent('vorn-bridge-call', { detail: { id: 'raw-object' } }));`);
  const sums = () => {
    const lines = droppedCallLines(program.stderr()).slice(before);
    const wrong = lines.filter((l) => l.wrongKey).reduce((n, l) => n + l.count, 0);
    const malformed = lines.filter((l) => !l.wrongKey).reduce((n, l) => n + l.count, 0);
    return { lines, wrong, malformed };
  };
  const { lines } = await until(() => {
    const now = sums();
    return now.wrong >= WRONG && now.malformed >= MALFORMED ? now : null;
  }, 'every dropped call counted');
  const elapsedSeconds = Math.ceil((Date.now() - started) / 1000);
  assert.deepEqual([sums().wrong, sums().malformed], [WRONG, MALFORMED]);
  // At most one line per reason for each second the burst lasted, never one per call.
  assert.ok(lines.length <= 2 * (elapsedSeconds + 1), `${lines.length} lines in ${elapsedSeconds} s`);
  const stderr = program.stderr();
  assert.ok(!stderr.includes(key) && !stderr.includes('wrong-'), 'a key reached standard error');

  assert.deepEqual(await program.invoke('has_stored_credentials', {}), { ok: true, value: false });
  assert.deepEqual(await rawAnswers(program), {});
});

test('automation lets only loopback hosts into main, by the parsed host', async () => {
  const program = await mainProgram();
  for (const url of ['http://127.0.0.1@example.invalid/', 'http://localhost.invalid/']) {
    await program.execute(`setTimeout(() => { location.href = ${JSON.stringify(url)}; }, 0)`);
    // Refused in main, the link goes to the system's handler instead.
    await until(() => openedLinks(program.runDir).includes(url), `${url} at the system handler`);
    assert.equal(await program.execute('return location.href'), 'vorn://app/index.html');
    assert.equal(await program.execute('return typeof window.__VORN_IPC__'), 'object');
  }
});

test('a message nesting its arguments 200,000 levels deep is dropped as malformed, and the next call answers', async () => {
  const program = await mainProgram();
  const before = droppedCallLines(program.stderr()).length;
  // Far deeper than the page's own JSON.stringify can write, so it is built as text; one carries
  // no key at all, the other one that is not this run's.
  await postRawCalls(
    program,
    `const deep = '['.repeat(200000) + ']'.repeat(200000);
     return ['{"cmd":"load_monitor_data","args":' + deep + '}', '{"key":"not-the-key","cmd":"load_monitor_data","args":' + deep + '}'];`,
  );
  const malformed = () =>
    droppedCallLines(program.stderr())
      .slice(before)
      .filter((l) => !l.wrongKey)
      .reduce((n, l) => n + l.count, 0);
  await until(() => malformed() >= 2, 'both deep messages counted as malformed');
  assert.equal(malformed(), 2);
  assert.deepEqual(await program.invoke('has_stored_credentials', {}), { ok: true, value: false });
  assert.deepEqual(await rawAnswers(program), {});
});
