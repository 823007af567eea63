// The data folder (files, cookie jar, the web view's profile) is the user's alone, however it came to be.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { chmodSync, existsSync, lstatSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchProgram, makeRunDir } from './lib/harness.mjs';

const STALE_TEMPORARY = '.vorn-0123456789abcdef.tmp';

/** Every entry under `root` whose mode is not 0700 (folder) or 0600 (file), as "mode path". */
function widerThanPrivate(root) {
  const found = [];
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      const info = lstatSync(path);
      const mode = info.mode & 0o777;
      if (info.isDirectory()) {
        if (mode !== 0o700) found.push(`${mode.toString(8)} ${path}`);
        walk(path);
      } else if (mode !== 0o600) {
        found.push(`${mode.toString(8)} ${path}`);
      }
    }
  };
  if ((lstatSync(root).mode & 0o777) !== 0o700) found.push(`${(lstatSync(root).mode & 0o777).toString(8)} ${root}`);
  walk(root);
  return found;
}

/** Starts the program on `runDir`, makes it write everything it keeps, and ends it. */
async function runOnce(runDir) {
  const site = createServer((req, res) => {
    res.setHeader('Set-Cookie', 'session=private; Max-Age=3600; Path=/');
    res.end('ok');
  });
  await new Promise((r) => site.listen(0, '127.0.0.1', r));
  const app = await launchProgram({ runDir });
  try {
    const url = `http://127.0.0.1:${site.address().port}/set`;
    const fetched = await app.invoke('plugin:http|fetch', { method: 'GET', url, headers: [], body: null, connectTimeout: null, redirect: null });
    assert.equal(fetched.ok, true, JSON.stringify(fetched));
    assert.deepEqual(await app.invoke('save_monitor_data', { data: '[]' }), { ok: true, value: null });
    const saved = await app.invoke('save_credentials', { steamid64: '76561198000000001', securecode: 'code' });
    assert.equal(saved.ok, true, JSON.stringify(saved));
    await app.execute('localStorage.setItem("vorn-private-probe", "token"); document.cookie = "page=1; max-age=3600";');
    return app;
  } finally {
    await app.quit();
    site.close();
  }
}

test('a first start leaves every folder 0700 and every file 0600, what WebKit writes included', async () => {
  const runDir = makeRunDir();
  const app = await runOnce(runDir);
  try {
    const dataDir = join(runDir, 'data', 'com.vorn.server-browser');
    assert.ok(existsSync(join(dataDir, 'webview', '.cookies')));
    assert.ok(existsSync(join(dataDir, 'monitor_data.json')));
    assert.deepEqual(widerThanPrivate(dataDir), []);
  } finally {
    app.cleanUp();
  }
});

test('a wider tree from an older run is tightened at start and a crash\'s temporary is removed', async () => {
  const runDir = makeRunDir();
  const dataDir = join(runDir, 'data', 'com.vorn.server-browser');
  mkdirSync(join(dataDir, 'webview', 'localstorage'), { recursive: true, mode: 0o755 });
  for (const file of ['monitor_data.json', STALE_TEMPORARY, 'webview/.cookies', 'webview/localstorage/old.sqlite3']) {
    writeFileSync(join(dataDir, file), '', { mode: 0o644 });
  }
  for (const dir of ['', 'webview', 'webview/localstorage']) chmodSync(join(dataDir, dir), 0o755);
  writeFileSync(join(dataDir, 'webview', STALE_TEMPORARY), 'x', { mode: 0o644 });

  const app = await runOnce(runDir);
  try {
    assert.equal(existsSync(join(dataDir, STALE_TEMPORARY)), false);
    assert.equal(existsSync(join(dataDir, 'webview', STALE_TEMPORARY)), false);
    assert.ok(existsSync(join(dataDir, 'webview', 'localstorage', 'old.sqlite3')));
    assert.deepEqual(widerThanPrivate(dataDir), []);
  } finally {
    app.cleanUp();
  }
});
