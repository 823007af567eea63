// Runs the services' page scripts in a DOM with a fake bridge.
// VORN_PAGE_SCRIPT: the program that prints a script; VORN_JSDOM_DIR: a node_modules holding jsdom.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(path.join(process.env.VORN_JSDOM_DIR, 'noop.js'));
const { JSDOM, VirtualConsole } = require('jsdom');

function pageWith(service, answer) {
  const script = execFileSync(process.env.VORN_PAGE_SCRIPT, [service], { encoding: 'utf8' });
  const dom = new JSDOM('<!doctype html><body></body>', { url: 'vorn://app/index.html', runScripts: 'outside-only', virtualConsole: new VirtualConsole() });
  const calls = [];
  const ipc = {
    invoke(cmd, args) {
      // Copied out of the page's realm so that deepEqual compares plain values.
      calls.push(JSON.parse(JSON.stringify({ cmd, args })));
      return answer(cmd, args);
    },
  };
  Object.defineProperty(dom.window, '__VORN_IPC__', { value: ipc });
  dom.window.eval(script);
  return { window: dom.window, document: dom.window.document, calls };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function click(window, element) {
  const event = new window.MouseEvent('click', { bubbles: true, cancelable: true });
  element.dispatchEvent(event);
  return event;
}

test('target="_blank" links with the four prefixes open with the system', () => {
  const cases = [
    ['http://example.com/a', true],
    ['https://example.com/b', true],
    ['mailto:someone@example.com', true],
    ['tel:12345', true],
    ['steam://connect/127.0.0.1:27015', false],
    ['/relative/page', false],
    ['ftp://example.com/file', false],
  ];
  for (const [href, routed] of cases) {
    const page = pageWith('opener', () => Promise.resolve(null));
    const link = page.document.createElement('a');
    link.href = href;
    link.target = '_blank';
    link.innerHTML = '<span>inside</span>';
    page.document.body.append(link);
    const event = click(page.window, link.firstChild);
    assert.equal(event.defaultPrevented, routed, href);
    assert.deepEqual(page.calls, routed ? [{ cmd: 'plugin:opener|open_url', args: { url: link.href } }] : [], href);
  }
});

test('links without target="_blank", and clicks the page took care of, are left alone', () => {
  const page = pageWith('opener', () => Promise.resolve(null));
  const plain = page.document.createElement('a');
  plain.href = 'https://example.com/';
  const self = page.document.createElement('a');
  self.href = 'https://example.com/';
  self.target = '_self';
  const handled = page.document.createElement('a');
  handled.href = 'https://example.com/';
  handled.target = '_blank';
  handled.addEventListener('click', (event) => event.preventDefault());
  page.document.body.append(plain, self, handled);
  for (const link of [plain, self, handled]) click(page.window, link);
  assert.deepEqual(page.calls, []);
});

test('a refused open does not throw into the page', async () => {
  const page = pageWith('opener', () => Promise.reject('failed to open: no application is set to open tel: links'));
  const errors = [];
  page.window.console.error = (...args) => errors.push(args.join(' '));
  const link = page.document.createElement('a');
  link.href = 'tel:12345';
  link.target = '_blank';
  page.document.body.append(link);
  click(page.window, link);
  await settle();
  assert.equal(errors.length, 1);
});

test('notification permission reads default, then denied, then granted once a request is granted', async () => {
  const page = pageWith('notification', (cmd) => {
    if (cmd === 'plugin:notification|is_permission_granted') return Promise.resolve(false);
    if (cmd === 'plugin:notification|request_permission') return Promise.resolve('granted');
    return Promise.resolve(null);
  });
  assert.equal(page.window.Notification.permission, 'default');
  await settle();
  assert.equal(page.window.Notification.permission, 'denied');
  let told;
  const answer = await page.window.Notification.requestPermission((value) => { told = value; });
  assert.equal(answer, 'granted');
  assert.equal(told, 'granted');
  assert.equal(page.window.Notification.permission, 'granted');
});

test('a query that fails still ends in denied', async () => {
  const page = pageWith('notification', () => Promise.reject('Command plugin:notification|is_permission_granted not allowed by ACL'));
  await settle();
  assert.equal(page.window.Notification.permission, 'denied');
});

test('new Notification sends through the service and reports show or error', async () => {
  let fail = false;
  const page = pageWith('notification', (cmd) => {
    if (cmd === 'plugin:notification|notify' && fail) return Promise.reject('notification failed: no daemon');
    return Promise.resolve(cmd === 'plugin:notification|is_permission_granted' ? true : null);
  });
  page.window.console.error = () => {};
  const shown = new page.window.Notification('Map changed', { body: 'de_dust2', icon: '/favicon.ico' });
  let showed = false;
  shown.onshow = () => { showed = true; };
  await settle();
  assert.ok(showed);
  assert.deepEqual(page.calls.find((c) => c.cmd === 'plugin:notification|notify').args, { title: 'Map changed', body: 'de_dust2', icon: '/favicon.ico' });
  assert.equal(page.window.Notification.permission, 'granted');

  fail = true;
  const failed = new page.window.Notification('Again');
  assert.deepEqual(page.calls.at(-1).args, { title: 'Again', body: null, icon: null });
  let errored = false;
  failed.addEventListener('error', () => { errored = true; });
  await settle();
  assert.ok(errored);
  assert.throws(() => new page.window.Notification(), page.window.TypeError);
});
