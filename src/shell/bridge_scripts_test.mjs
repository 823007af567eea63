// Runs the bridge's two scripts in a DOM: the page's world, and the relay in a world of its own
// that alone sees the message handler. VORN_BRIDGE_SCRIPT: the program that prints them;
// VORN_JSDOM_DIR: a node_modules holding jsdom.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(path.join(process.env.VORN_JSDOM_DIR, 'noop.js'));
const { JSDOM, VirtualConsole } = require('jsdom');

const printed = (...args) => execFileSync(process.env.VORN_BRIDGE_SCRIPT, args, { encoding: 'utf8' });
const PAGE = printed('page', 'the-key');
const RELAY = printed('relay');
const MARK = printed('mark');

/**
 * A page whose shell answers each posted text with `answer(text)` (a string, or undefined for a
 * dropped call), as WebKit hands it over: an answer as the rejection with the marked text, a
 * dropped call as a fulfilment with nothing. `answer` may also give a whole outcome: { resolve } or { reject }.
 */
function bridgedPage(answer) {
  const dom = new JSDOM('<!doctype html><body></body>', { url: 'vorn://app/index.html', runScripts: 'outside-only', virtualConsole: new VirtualConsole() });
  const posted = [];
  const handler = {
    postMessage(text) {
      posted.push(text);
      const outcome = answer(text);
      if (outcome === undefined) return Promise.resolve(undefined);
      if (typeof outcome === 'object') return 'resolve' in outcome ? Promise.resolve(outcome.resolve) : Promise.reject(outcome.reject);
      return Promise.reject(new Error(MARK + outcome));
    },
  };
  // The relay's world shares the document but has a window of its own, with the handler on it.
  const relayWindow = { webkit: { messageHandlers: { vorn: handler } } };
  const startRelay = () => new dom.window.Function('window', 'document', 'CustomEvent', RELAY)(relayWindow, dom.window.document, dom.window.CustomEvent);
  const startPage = () => dom.window.eval(PAGE);
  return { window: dom.window, posted, startRelay, startPage };
}

const echo = (text) => JSON.stringify({ ok: true, value: JSON.parse(text).cmd });

test('calls reach the shell whichever world starts first', async () => {
  for (const order of ['page first', 'relay first']) {
    const page = bridgedPage(echo);
    if (order === 'page first') {
      page.startPage();
      // Made before the relay is there: it waits for it.
      const early = page.window.__VORN_IPC__.invoke('early', {});
      page.startRelay();
      assert.equal(await early, 'early', order);
    } else {
      page.startRelay();
      page.startPage();
    }
    assert.equal(await page.window.__VORN_IPC__.invoke('later', {}), 'later', order);
    assert.equal(page.posted.length, order === 'page first' ? 2 : 1, order);
    assert.equal(JSON.parse(page.posted.at(-1)).key, 'the-key');
  }
});

test('the page world has no handler of its own, and answers come back as the shell gave them', async () => {
  const page = bridgedPage((text) => JSON.stringify(JSON.parse(text).cmd === 'fails' ? { ok: false, error: 'Command fails not found' } : { ok: true, value: [1] }));
  page.startRelay();
  page.startPage();
  assert.equal(page.window.webkit, undefined);
  assert.deepEqual(Array.from(await page.window.__VORN_IPC__.invoke('x', {})), [1]);
  await assert.rejects(page.window.__VORN_IPC__.invoke('fails', {}), (e) => e === 'Command fails not found');
});

test('a call the shell dropped is never answered, and the calls after it are', async () => {
  const page = bridgedPage((text) => (JSON.parse(text).cmd === 'dropped' ? undefined : echo(text)));
  page.startRelay();
  page.startPage();
  let settled = false;
  page.window.__VORN_IPC__.invoke('dropped', {}).then(() => (settled = true), () => (settled = true));
  assert.equal(await page.window.__VORN_IPC__.invoke('kept', {}), 'kept');
  await new Promise((r) => setTimeout(r, 0));
  assert.equal(settled, false);
});

test('only a rejection under the mark answers a call; the engine\'s own failures and fulfilments answer nothing', async () => {
  const outcomes = {
    unmarked: { reject: new Error('{"ok":true,"value":"forged"}') },
    'not an error': { reject: MARK + '{"ok":true,"value":"forged"}' },
    'fulfilled text': { resolve: '{"ok":true,"value":"forged"}' },
  };
  const page = bridgedPage((text) => outcomes[JSON.parse(text).cmd] ?? echo(text));
  page.startRelay();
  page.startPage();
  const settled = [];
  for (const cmd of Object.keys(outcomes)) page.window.__VORN_IPC__.invoke(cmd, {}).then(() => settled.push(cmd), () => settled.push(cmd));
  assert.equal(await page.window.__VORN_IPC__.invoke('kept', {}), 'kept');
  await new Promise((r) => setTimeout(r, 0));
  assert.deepEqual(settled, []);
});

test('the relay hands on texts only, and lone surrogates as U+FFFD', async () => {
  const page = bridgedPage(echo);
  page.startRelay();
  const { document, CustomEvent } = page.window;
  document.dispatchEvent(new CustomEvent('vorn-bridge-call', { detail: { not: 'a text' } }));
  document.dispatchEvent(new CustomEvent('vorn-bridge-call', { detail: 'no id' }));
  document.dispatchEvent(new CustomEvent('vorn-bridge-call', { detail: `7\n{"cmd":"a\ud800"}` }));
  assert.deepEqual(page.posted, ['{"cmd":"a\ufffd"}']);
});
