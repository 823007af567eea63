// The main window's first pixels as the X server holds them (a screen of its own, kept in a file):
// from the moment the window shows, the page's own background, never the engine's white while the
// page is still loading; in the theme the page stored, when it stored one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { Framebuffer } from '../../bench/startup/framebuffer.mjs';
import { startXvfb } from '../../bench/startup/harness.mjs';
import { launchProgram, makeRunDir, programBinary, removeRunDir, runEnvironment, scaled, sleep } from './lib/harness.mjs';

// The default (dark) and the light theme's page background; a point of the window left of the page's content.
const DARK = 0x111827;
const LIGHT = 0xf9fafb;
const PROBE = [50, 300];
const SETTLED_MS = 1000;
const hex = (colour) => `#${colour.toString(16).padStart(6, '0')}`;

/** Every colour the point takes after the bare screen's, in order, until it has rested on `page`. */
async function firstColours(runDir, page) {
  const x = await startXvfb();
  const fb = new Framebuffer(x.fb);
  const screen = fb.at(...PROBE);
  const child = spawn(programBinary, [], { env: runEnvironment(runDir, { DISPLAY: x.display }), stdio: 'ignore' });
  const ended = new Promise((resolve) => child.once('exit', resolve));
  const seen = [];
  try {
    const end = Date.now() + scaled(30_000);
    let changedAt = Date.now();
    for (;;) {
      const colour = fb.at(...PROBE);
      if (colour !== (seen.at(-1) ?? screen)) {
        seen.push(colour);
        changedAt = Date.now();
      }
      if (seen.at(-1) === page && Date.now() - changedAt >= SETTLED_MS) break;
      if (Date.now() > end) break;
      await sleep(2);
    }
  } finally {
    child.kill('SIGTERM');
    const killer = setTimeout(() => child.kill('SIGKILL'), scaled(10_000));
    await ended;
    clearTimeout(killer);
    fb.close();
    x.stop();
  }
  return seen.map(hex);
}

test("a first start shows the default theme's background from its first pixel on", async () => {
  const runDir = makeRunDir();
  try {
    assert.deepEqual(await firstColours(runDir, DARK), [hex(DARK)]);
  } finally {
    removeRunDir(runDir);
  }
});

test('a start after the light theme was chosen shows its background from the first pixel on', async () => {
  const runDir = makeRunDir();
  try {
    const app = await launchProgram({ runDir });
    // The page writes its theme once it has mounted; written earlier, ours would be overwritten.
    await app.waitFor(`return localStorage.getItem('vorn-theme-settings') !== null`);
    await app.execute(`localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: false }))`);
    await app.quit();
    assert.deepEqual(await firstColours(runDir, LIGHT), [hex(LIGHT)]);
  } finally {
    removeRunDir(runDir);
  }
});
