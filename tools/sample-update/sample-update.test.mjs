// node --test tools/sample-update/
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { MANIFEST_PATH, startSampleUpdate } from './server.mjs';

const cli = path.join(path.dirname(fileURLToPath(import.meta.url)), 'cli.mjs');

test('each mode answers its manifest', async (t) => {
  const host = await startSampleUpdate({ lifetimeMs: 20_000 });
  t.after(() => host.close());
  const get = async () => {
    const res = await fetch(host.manifestUrl, { headers: { 'X-Client-Version': '1.8.0' } });
    return { status: res.status, text: await res.text() };
  };
  const cases = [
    ['newer', (m) => m.version === '1.9.0' && m.mandatory === false && m.download_url.startsWith(host.url) && m.changelog.includes('\n')],
    ['same', (m) => m.version === '1.8.0'],
    ['mandatory', (m) => m.min_version === '1.9.0' && m.mandatory === false],
    ['mandatory-flag', (m) => m.mandatory === true],
    ['no-download', (m) => m.version === '1.9.0' && !('download_url' in m)],
    ['missing-version', (m) => !('version' in m)],
  ];
  for (const [mode, check] of cases) {
    host.control.set({ mode });
    const { status, text } = await get();
    assert.equal(status, 200, mode);
    assert.ok(check(JSON.parse(text)), mode);
  }
  host.control.set({ mode: 'bad-json' });
  const bad = await get();
  assert.equal(bad.status, 200);
  assert.throws(() => JSON.parse(bad.text), SyntaxError);
  host.control.set({ mode: 'status', status: 503 });
  assert.equal((await get()).status, 503);
  host.control.set({ mode: 'custom', manifest: { version: 7 } });
  assert.deepEqual(JSON.parse((await get()).text), { version: 7 });
  assert.equal(host.control.requests().length, cases.length + 3);
  assert.equal(host.control.requests()[0].headers['x-client-version'], '1.8.0');
  host.control.reset();
  assert.equal(host.control.requests().length, 0);
  assert.equal(host.control.manifest().version, '1.9.0');
  assert.throws(() => host.control.set({ mode: 'sideways' }), /unknown mode/);
});

test('every download it announces is the Linux archive for the processor of this machine', async (t) => {
  const host = await startSampleUpdate({ lifetimeMs: 20_000 });
  t.after(() => host.close());
  const cases = [
    ['newer', '1.9.0', '1.9.0'],
    ['same', '1.9.0', '1.8.0'],
    ['mandatory', '2.0.0', '2.0.0'],
    ['mandatory-flag', '1.9.1', '1.9.1'],
  ];
  for (const [mode, version, inName] of cases) {
    host.control.set({ mode, version });
    const manifest = await (await fetch(host.manifestUrl)).json();
    assert.equal(manifest.download_url, `${host.url}/downloads/vorn-server-browser-${inName}-linux-${os.machine()}.tar.gz`, mode);
  }
});

test('a slow host holds the answer back; closing ends a held answer', async (t) => {
  const host = await startSampleUpdate({ delayMs: 300, lifetimeMs: 20_000 });
  t.after(() => host.close());
  const started = Date.now();
  const res = await fetch(host.manifestUrl);
  assert.equal(res.status, 200);
  assert.ok(Date.now() - started >= 290);
  host.control.set({ delayMs: 10_000 });
  const held = fetch(host.manifestUrl).then(() => 'answered', () => 'cut');
  await new Promise((r) => setTimeout(r, 100));
  await host.close();
  assert.equal(await held, 'cut');
});

test('a preflight names the headers it was asked for; control over HTTP', async (t) => {
  const host = await startSampleUpdate({ lifetimeMs: 20_000 });
  t.after(() => host.close());
  const pre = await fetch(host.manifestUrl, {
    method: 'OPTIONS',
    headers: { Origin: 'http://127.0.0.1:4173', 'Access-Control-Request-Method': 'GET', 'Access-Control-Request-Headers': 'cache-control,x-client-version' },
  });
  assert.equal(pre.status, 204);
  assert.equal(pre.headers.get('access-control-allow-origin'), 'http://127.0.0.1:4173');
  assert.equal(pre.headers.get('access-control-allow-headers'), 'cache-control,x-client-version');
  assert.equal(host.control.preflights().length, 1);
  const set = await fetch(`${host.url}/__control/set`, { method: 'POST', body: JSON.stringify({ mode: 'same' }) });
  assert.equal(set.status, 200);
  assert.equal((await (await fetch(host.manifestUrl)).json()).version, '1.8.0');
  const refused = await fetch(`${host.url}/__control/set`, { method: 'POST', body: '{"delayMs": -1}' });
  assert.equal(refused.status, 400);
  assert.equal((await fetch(`${host.url}/other`)).status, 404);
  assert.equal(MANIFEST_PATH, '/tamel-server-clients/update.json');
});

test('the CLI prints its port, serves the chosen mode and ends on SIGTERM', async () => {
  const child = spawn(process.execPath, [cli, '--mode', 'mandatory', '--version', '2.0.0', '--lifetime', '20'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  const port = await new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      out += d;
      const m = /^port=(\d+)$/m.exec(out);
      if (m) resolve(Number(m[1]));
    });
    child.once('exit', () => reject(new Error('exited early')));
  });
  const manifest = await (await fetch(`http://127.0.0.1:${port}${MANIFEST_PATH}`)).json();
  assert.equal(manifest.version, '2.0.0');
  assert.equal(manifest.min_version, '2.0.0');
  child.kill('SIGTERM');
  const [code] = await once(child, 'exit');
  assert.equal(code, 0);
});

test('the CLI refuses an unknown mode', async () => {
  const child = spawn(process.execPath, [cli, '--mode', 'sideways'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  const [code] = await once(child, 'exit');
  assert.equal(code, 2);
  assert.match(err, /unknown mode sideways/);
});
