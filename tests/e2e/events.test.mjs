// Events the shell delivers to pages: what a page emits arrives whole, and a delivery keeps
// nothing in the program once it has been handed to the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchProgram, scaled } from './lib/harness.mjs';

let app;
before(async () => {
  app = await launchProgram();
});
after(async () => {
  await app?.quit();
  app?.cleanUp();
});

/**
 * Has main's page emit `count` events with `payload` to main, a hundred calls at a time, and
 * answers how many arrived with the payload as sent once all of them have arrived.
 */
function emitToMain(count, payload) {
  return app.executeAsync(
    `const [count, payload, timeoutMs, done] = arguments;
     let arrived = 0;
     let whole = 0;
     const onEvent = (e) => {
       if (e.detail.event !== 'bulk-test') return;
       arrived++;
       if (e.detail.payload === payload) whole++;
     };
     window.addEventListener('vorn-shell-event', onEvent);
     const end = Date.now() + timeoutMs;
     (async () => {
       for (let sent = 0; sent < count; sent += 100) {
         const batch = Array.from({ length: Math.min(100, count - sent) }, () =>
           window.__VORN_IPC__.invoke('plugin:event|emit_to', { target: 'main', event: 'bulk-test', payload }));
         await Promise.all(batch);
       }
       while (arrived < count && Date.now() < end) await new Promise((r) => setTimeout(r, 20));
       return { arrived, whole };
     })().then(done, (e) => done({ error: String(e) })).finally(() => window.removeEventListener('vorn-shell-event', onEvent));`,
    [count, payload, scaled(120_000)],
    125_000,
  );
}

test('events emitted to main arrive whole and leave nothing behind in the program', async (t) => {
  const payload = `${'x'.repeat(10 * 1024 - 8)}\u0000"\\é\u2028`;
  // The first deliveries grow the program's pools and caches; only what follows them is counted.
  assert.deepEqual(await emitToMain(500, payload), { arrived: 500, whole: 500 });
  // A pool may still grow once on a loaded machine, in one round or the other; what each delivery
  // keeps grows both alike.
  const grown = [];
  for (let round = 0; round < 2; round++) {
    const before = app.residentKiB();
    assert.deepEqual(await emitToMain(2_000, payload), { arrived: 2_000, whole: 2_000 });
    grown.push(app.residentKiB() - before);
  }
  t.diagnostic(`resident memory grew by ${grown.join(' KiB and ')} KiB`);
  // Keeping each payload would add some 20 MiB to each round.
  assert.ok(
    Math.min(...grown) < 8 * 1024,
    `resident memory grew by ${grown.join(' KiB and ')} KiB in two rounds of 2,000 deliveries of 10 KiB`,
  );
});
