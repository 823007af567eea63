// node --test tools/embed-assets/
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { brotliDecompressSync } from 'node:zlib';
import { assetHash, findPerfectHash, readAssets, renderCpp, slotOf } from './embed-assets.mjs';

test('the hash is 64-bit FNV-1a, the seed folded into the offset basis', () => {
  assert.equal(assetHash('', 0), 0xcbf29ce484222325n);
  assert.equal(assetHash('a', 0), 0xaf63dc4c8601ec8cn);
  assert.equal(assetHash('foobar', 0), 0x85944171f73967e8n);
  assert.equal(assetHash('', 5), 0xcbf29ce484222325n ^ 5n);
  assert.equal(slotOf(0xffffffffffffffffn, 3), 7);
  assert.equal(slotOf(0x1fffffffffffffffn, 3), 0);
  assert.equal(slotOf(123n, 0), 0);
});

test('the perfect hash gives every key a slot of its own', () => {
  const keys = Array.from({ length: 40 }, (_, i) => `/assets/index-${i.toString(36)}x.js`);
  const { seed, bits, slots } = findPerfectHash(keys);
  assert.equal(slots.length, 1 << bits);
  assert.ok(bits <= 7);
  const taken = keys.map((key) => slotOf(assetHash(key, seed), bits));
  assert.equal(new Set(taken).size, keys.length);
  keys.forEach((key, index) => assert.equal(slots[taken[index]], index));
});

test('a build becomes sorted keys, Brotli streams and the script sources', (t) => {
  const dist = mkdtempSync(join(tmpdir(), 'embed-assets-'));
  t.after(() => rmSync(dist, { recursive: true, force: true }));
  mkdirSync(join(dist, 'assets'));
  const files = {
    'index.html': '<!doctype html><script>1+1</script><script type="module" src="/assets/b.js"></script>',
    'assets/b.js': 'export const b = 2;',
    'assets/a.js': 'export const a = 1;',
    'assets/s.css': 'body{}',
  };
  for (const [name, text] of Object.entries(files)) writeFileSync(join(dist, name), text);
  const table = readAssets(dist);
  assert.deepEqual(table.assets.map((a) => a.key), ['/assets/a.js', '/assets/b.js', '/assets/s.css', '/index.html']);
  for (const asset of table.assets) assert.equal(brotliDecompressSync(asset.compressed).toString(), files[asset.key.slice(1)]);
  const source = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
  assert.deepEqual(table.scriptSources, [source(files['assets/a.js']), source(files['assets/b.js'])]);
  assert.deepEqual(table.pageSources, [{ key: '/index.html', sources: [source('1+1')] }]);
});

test('keys reach the C++ source as escapes, never as raw bytes', () => {
  const compressed = Buffer.from([1]);
  const cpp = renderCpp({
    assets: [{ key: '/a"b\\c?\n\u00e9.txt', size: 1, compressed, bytes: Buffer.from('x') }],
    scriptSources: [], pageSources: [], seed: 0, bits: 0, slots: [0],
  }, 'table_data', 'dist');
  assert.match(cpp, /\{ "\/a\\042b\\134c\\077\\012\\303\\251\.txt", \{ k_asset_0, sizeof k_asset_0 \}, 1 \}/);
  assert.match(cpp, /const EmbeddedAssetData& table_data\(\)/);
  assert.doesNotMatch(cpp, /\n\u00e9/);
});

test('a second run over the same build leaves the C++ file as it was, a changed build rewrites it', (t) => {
  const dir = mkdtempSync(join(tmpdir(), 'embed-assets-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const dist = join(dir, 'dist');
  const out = join(dir, 'out', 'table.cpp');
  mkdirSync(dist);
  writeFileSync(join(dist, 'index.html'), '<!doctype html><p>one</p>');
  const embed = () => execFileSync(process.execPath,
    [fileURLToPath(new URL('./embed-assets.mjs', import.meta.url)), '--dist', dist, '--out', out, '--function', 'table_data']);
  embed();
  const first = readFileSync(out, 'utf8');
  // Back-dated to a whole second, so that a rewrite within the same clock tick still shows and the
  // time reads back exactly (a fractional millisecond does not survive the float of mtimeMs).
  const past = new Date(Math.floor(Date.now() / 1000) * 1000 - 60_000);
  utimesSync(out, past, past);
  const modified = () => Math.round(statSync(out).mtimeMs);

  embed();
  assert.equal(modified(), past.getTime());

  writeFileSync(join(dist, 'index.html'), '<!doctype html><p>two</p>');
  embed();
  assert.notEqual(modified(), past.getTime());
  assert.notEqual(readFileSync(out, 'utf8'), first);
});
