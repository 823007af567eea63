// The file and credential commands in the real program, on its own XDG folders.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launchProgram } from './lib/harness.mjs';

let app;
let dataDir;
before(async () => {
  app = await launchProgram();
  dataDir = join(app.runDir, 'data', 'com.vorn.server-browser');
});
after(async () => {
  await app?.quit();
  app?.cleanUp();
});

test('credentials are sealed to a 0600 file, read back, and cleared', async () => {
  assert.deepEqual(await app.invoke('has_stored_credentials'), { ok: true, value: false });
  const saved = await app.invoke('save_credentials', { steamid64: '76561198000000001', securecode: 'secret-code' });
  assert.equal(saved.ok, true, JSON.stringify(saved));
  assert.equal(saved.value.success, true);
  const file = join(dataDir, 'credentials.enc');
  assert.equal(statSync(file).mode & 0o777, 0o600);
  assert.deepEqual(await app.invoke('has_stored_credentials'), { ok: true, value: true });
  const loaded = await app.invoke('load_credentials');
  assert.equal(loaded.value.success, true);
  assert.equal(loaded.value.steamid64, '76561198000000001');
  assert.equal(loaded.value.securecode, 'secret-code');
  const cleared = await app.invoke('clear_credentials');
  assert.equal(cleared.value.success, true);
  assert.equal(existsSync(file), false);
  assert.ok(!app.stdout().includes('secret-code') && !app.stderr().includes('secret-code'));
});

test('the device fingerprint is lowercase hex', async () => {
  const id = await app.invoke('get_device_fingerprint');
  assert.equal(id.ok, true);
  assert.match(id.value, /^([0-9a-f]{64}|[0-9a-f]{32})$/);
});

test('monitor data round-trips through its file and reads "" when there is none', async () => {
  assert.deepEqual(await app.invoke('load_monitor_data'), { ok: true, value: '' });
  const text = JSON.stringify([{ name: 'Rule "1"', maps: ['de_dust2', 'ze_*'] }]);
  assert.deepEqual(await app.invoke('save_monitor_data', { data: text }), { ok: true, value: null });
  assert.deepEqual(await app.invoke('load_monitor_data'), { ok: true, value: text });
  assert.equal(statSync(join(dataDir, 'monitor_data.json')).mode & 0o777, 0o600);
});

test('write_text_file writes only where the save dialog answered', async () => {
  const answer = await app.invoke('write_text_file', { path: join(app.runDir, 'favorites.json'), contents: '{}' });
  assert.equal(answer.ok, false);
  assert.equal(answer.errorType, 'string');
  assert.match(answer.error, /^Failed to write file: /);
  assert.equal(existsSync(join(app.runDir, 'favorites.json')), false);
});
