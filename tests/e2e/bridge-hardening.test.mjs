// The bridge and the main window's navigation policy under attack, in the real program under Xvfb.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchProgram, openedLinks, until } from './lib/harness.mjs';

let app;
after(async () => {
  await app?.quit();
  app?.cleanUp();
});

async function mainProgram() {
  app ??= await launchProgram();
  return app;
}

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
