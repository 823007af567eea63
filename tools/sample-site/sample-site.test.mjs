// node --test tools/sample-site/
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { writeFile, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { startSampleSite } from './site.mjs';

const cli = path.join(path.dirname(fileURLToPath(import.meta.url)), 'cli.mjs');

function run(args) {
  const child = spawn(process.execPath, [cli, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stdout.on('data', (d) => { out += d; });
  child.stderr.on('data', (d) => { err += d; });
  const port = new Promise((resolve) => {
    child.stdout.on('data', () => {
      const m = /^port=(\d+)$/m.exec(out);
      if (m) resolve(Number(m[1]));
    });
  });
  return { child, port, output: () => ({ out, err }) };
}

test('the CLI lists the given game servers and ends after its lifetime', async () => {
  const dir = await mkdtemp(path.join(tmpdir(), 'sample-site-'));
  const file = path.join(dir, 'servers.json');
  await writeFile(file, JSON.stringify(['127.0.0.1:27015', '127.0.0.1:27016']));
  const { child, port } = run(['--servers-file', file, '--lifetime', '2']);
  const answer = await (await fetch(`http://127.0.0.1:${await port}/api/servers?per_page=50`)).json();
  assert.deepEqual(answer.servers.map((s) => `${s.ip ?? s.Addr}:${s.port ?? s.Port}`), ['127.0.0.1:27015', '127.0.0.1:27016']);
  const [code] = await once(child, 'exit');
  assert.equal(code, 0);
});

test('the CLI refuses bad options with a message', async () => {
  const { child, output } = run(['--servers', 'not an address']);
  const [code] = await once(child, 'exit');
  assert.equal(code, 2);
  assert.match(output().err, /not a host:port address/);
});

test('the site binds loopback only', async () => {
  await assert.rejects(startSampleSite({ host: '0.0.0.0' }), /loopback/);
});

test('rules script errors, bad JSON, delays and a limited count', async () => {
  const site = await startSampleSite({ count: 40, lifetimeMs: 10_000 });
  try {
    site.control.setRules([
      { path: '/api/stats', status: 503, body: 'busy', times: 1 },
      { path: '/api/categories', badJson: true },
      { path: '/api/server/*', delayMs: 150 },
    ]);
    assert.equal((await fetch(`${site.url}/api/stats`)).status, 503);
    assert.equal((await fetch(`${site.url}/api/stats`)).status, 200);
    await assert.rejects((await fetch(`${site.url}/api/categories`)).json());
    const started = Date.now();
    const info = await (await fetch(`${site.url}/api/server/127.0.1.0:27015/info`)).json();
    assert.ok(Date.now() - started >= 140);
    assert.equal(info.success, true);
    const list = await (await fetch(`${site.url}/api/servers?per_page=100`)).json();
    assert.equal(list.total, 40);
    const image = await fetch(`${site.url}/mapimage/de_dust2.webp`);
    assert.equal(image.headers.get('content-type'), 'image/webp');
    const preflight = await fetch(`${site.url}/api/stats`, {
      method: 'OPTIONS', headers: { Origin: 'http://127.0.0.1:4173', 'Access-Control-Request-Headers': 'authorization,x-client-ua' },
    });
    assert.equal(preflight.headers.get('access-control-allow-headers'), 'authorization,x-client-ua');
    assert.equal(preflight.headers.get('access-control-allow-origin'), 'http://127.0.0.1:4173');
  } finally {
    await site.close();
  }
});

test('a held request gets no answer while the others are answered, and closing the site ends it', async () => {
  const site = await startSampleSite({ lifetimeMs: 10_000 });
  site.control.setRules([{ path: '/api/servers*', hold: true }]);
  const held = fetch(`${site.url}/api/servers?page=1`).then(() => 'answered', () => 'ended');
  for (let i = 0; i < 500 && !site.control.requests().some((r) => r.path.startsWith('/api/servers')); i++) await sleep(10);
  assert.equal((await fetch(`${site.url}/api/stats`)).status, 200);
  assert.equal(await Promise.race([held, sleep(300).then(() => 'waiting')]), 'waiting');
  await site.close();
  assert.equal(await held, 'ended');
});

test('favourites need the bearer token and keep their changes', async () => {
  const site = await startSampleSite({ favorites: 3, lifetimeMs: 10_000 });
  const call = (p, init = {}) => fetch(`${site.url}${p}`, { ...init, headers: { Authorization: 'Bearer sample-token', ...init.headers } });
  try {
    assert.equal((await fetch(`${site.url}/api/favorites/list`)).status, 401);
    await call('/api/favorites/add', { method: 'POST', body: JSON.stringify({ server_ip: '127.0.0.1', server_port: 27999, server_name: 'x' }) });
    const list = await (await call('/api/favorites/list?page=1&per_page=10')).json();
    assert.equal(list.total, 4);
    const check = await (await call('/api/favorites/check?ip=127.0.0.1&port=27999')).json();
    assert.equal(check.is_favorite, true);
    const login = await (await fetch(`${site.url}/auth/steam/login?desktop=1`)).text();
    assert.match(login, /tamel:\/\/auth\/callback\?token=sample-token&amp;user_id=1/);
  } finally {
    await site.close();
  }
});

/** Width and height from a lossy WebP's frame header; null for anything else. */
function webpSize(bytes) {
  const text = (from, to) => bytes.subarray(from, to).toString('latin1');
  if (text(0, 4) !== 'RIFF' || text(8, 12) !== 'WEBP' || text(12, 16) !== 'VP8 ') return null;
  if (bytes[23] !== 0x9d || bytes[24] !== 0x01 || bytes[25] !== 0x2a) return null;
  return [bytes.readUInt16LE(26) & 0x3fff, bytes.readUInt16LE(28) & 0x3fff];
}

test('each map has a real picture of its own, also by the path form the page completes; others are not found', async () => {
  const site = await startSampleSite({ count: 40, lifetimeMs: 10_000 });
  try {
    const picture = async (path) => {
      const res = await fetch(`${site.url}${path}`);
      return { status: res.status, type: res.headers.get('content-type'), bytes: Buffer.from(await res.arrayBuffer()) };
    };
    const dust = await picture('/mapimage/de_dust2.webp');
    assert.equal(dust.type, 'image/webp');
    assert.deepEqual(webpSize(dust.bytes), [320, 128]);
    assert.notDeepEqual((await picture('/mapimage/cs_office.webp')).bytes, dust.bytes);
    assert.deepEqual((await picture('/mapimage/de_dust2.webp.webp')).bytes, dust.bytes);
    assert.deepEqual(webpSize((await picture('/mapimage/default_1.webp')).bytes), [320, 128]);
    for (const path of ['/mapimage/no_such_map.webp', '/mapimage/..%2Fsite.mjs.webp', '/mapimage/.webp']) {
      assert.equal((await picture(path)).status, 404, path);
    }
    // Every record's picture address reaches a picture.
    for (const record of site.control.servers().filter((s) => s.map_image_url)) {
      const path = record.map_image_url.startsWith('/') ? `${record.map_image_url}.webp` : new URL(record.map_image_url).pathname;
      assert.equal((await picture(path)).status, 200, path);
    }
  } finally {
    await site.close();
  }
});

test('described servers are listed with their own fields, live-style, before the made-up ones', async () => {
  const described = { address: '127.0.0.1:27999', name: 'Vorn Demo | Test', map_name: 'cs_office', players: 9, max_players: 20, bots: 1 };
  const site = await startSampleSite({ count: 10, servers: [described], lifetimeMs: 10_000 });
  try {
    const list = await (await fetch(`${site.url}/api/servers?game=all&per_page=100`)).json();
    assert.equal(list.total, 10);
    const [first] = list.servers;
    assert.deepEqual([first.ip, first.port, first.name, first.map_name, first.players, first.max_players, first.bots, first.real_players],
      ['127.0.0.1', 27999, 'Vorn Demo | Test', 'cs_office', 9, 20, 1, 8]);
    assert.equal(first.Online, true);
  } finally {
    await site.close();
  }
});
