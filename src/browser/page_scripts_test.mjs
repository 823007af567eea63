// The windows' page scripts in a DOM: the tab manager, the login form and the new-tab script.
// VORN_BROWSER_SCRIPT: the program that prints a script; VORN_JSDOM_DIR: a node_modules holding jsdom.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(path.join(process.env.VORN_JSDOM_DIR, 'noop.js'));
const { JSDOM, VirtualConsole } = require('jsdom');

const FORUM = 'https://forum.vorn.example';
const script = (...args) => execFileSync(process.env.VORN_BROWSER_SCRIPT, args, { encoding: 'utf8' });
const TAB_MANAGER = script('tab-manager', FORUM);

/**
 * Runs a page function (`login-form`, `create-tab`) as the windows do: its arguments travel as one
 * JSON text that the body takes back as local variables, never as script text.
 */
function callFunction(page, kind, args) {
  const call = JSON.parse(script(kind, JSON.stringify(args)));
  return new page.window.Function(call.parameter, call.body)(call.arguments);
}

/**
 * A page at `url` once it has loaded, as the windows run the tab manager; `loads` counts the
 * navigations the page asked for.
 */
async function pageAt(url, html = '<!doctype html><head><title></title></head><body><p id="content">page</p></body>') {
  const virtualConsole = new VirtualConsole();
  const page = { loads: 0, logs: [], errors: [] };
  virtualConsole.on('jsdomError', (e) => {
    if (/navigation/.test(e.message)) page.loads++;
    else page.errors.push(e.message);
  });
  virtualConsole.on('log', (...args) => page.logs.push(args.join(' ')));
  virtualConsole.on('error', (...args) => page.errors.push(args.join(' ')));
  const dom = new JSDOM(html, { url, runScripts: 'outside-only', virtualConsole });
  page.window = dom.window;
  page.document = dom.window.document;
  page.run = (text = TAB_MANAGER) => dom.window.eval(text);
  if (dom.window.document.readyState !== 'complete') await new Promise((r) => dom.window.addEventListener('load', r));
  // Copied out of the page's realm so that deepEqual compares plain values.
  page.tabs = () => JSON.parse(JSON.stringify(page.window.__tamelTabs.getTabs()));
  page.shown = () =>
    Array.from(page.document.querySelectorAll('#tamel-tabs-container .tamel-tab')).map((el) => ({
      title: el.querySelector('.tamel-tab-title').textContent,
      active: el.classList.contains('active'),
    }));
  return page;
}

function click(page, element) {
  const event = new page.window.MouseEvent('click', { bubbles: true, cancelable: true });
  element.dispatchEvent(event);
  return event;
}

test('the first run on a forum page shows one active tab titled for the forum, back and forward disabled', async () => {
  const page = await pageAt(`${FORUM}/forum.php`);
  page.run();
  assert.deepEqual(page.tabs(), [{ id: 'tab_1', url: `${FORUM}/forum.php`, title: 'Vorn 社区论坛' }]);
  assert.equal(page.window.__tamelTabs.getActiveTabId(), 'tab_1');
  assert.deepEqual(page.shown(), [{ title: 'Vorn 社区论坛', active: true }]);
  assert.equal(page.document.getElementById('tamel-back-btn').disabled, true);
  assert.equal(page.document.getElementById('tamel-forward-btn').disabled, true);
  assert.equal(page.document.body.firstElementChild.id, 'tamel-tab-bar');
  assert.equal(page.loads, 0);
  assert.deepEqual(page.errors, []);
  assert.ok(page.logs.includes('[Tamel] Forum tab manager initialized'), page.logs.join('\n'));
  const buttons = ['tamel-back-btn', 'tamel-forward-btn', 'tamel-reload-btn', 'tamel-new-tab-btn'].map((id) => {
    const el = page.document.getElementById(id);
    return [el.textContent, el.title];
  });
  assert.deepEqual(buttons, [['◀', '后退'], ['▶', '前进'], ['↻', '刷新'], ['+', '新建标签页']]);
  const close = page.document.querySelector('.tamel-tab-close');
  assert.deepEqual([close.textContent, close.title], ['×', '关闭标签页']);
});

test('a page of another site is titled with its host name', async () => {
  const page = await pageAt('https://servers.vorn.example/list?page=2');
  page.run();
  assert.equal(page.tabs()[0].title, 'servers.vorn.example');
});

test('a second run in the same document changes nothing', async () => {
  const page = await pageAt(`${FORUM}/`);
  page.run();
  page.run();
  assert.equal(page.document.querySelectorAll('#tamel-tab-bar').length, 1);
  assert.equal(page.tabs().length, 1);
  assert.ok(page.logs.includes('[Tamel] Already initialized, skipping'));
});

test('a document still loading gets its bar once its content has loaded', async () => {
  const dom = new JSDOM('<!doctype html><head></head><body>late</body>', {
    url: `${FORUM}/`,
    runScripts: 'outside-only',
    virtualConsole: new VirtualConsole(),
  });
  const { window } = dom;
  assert.equal(window.document.readyState, 'loading');
  window.eval(TAB_MANAGER);
  assert.equal(window.__tamelTabs, undefined);
  await new Promise((r) => window.addEventListener('load', r));
  assert.equal(window.document.querySelectorAll('#tamel-tab-bar').length, 1);
  assert.equal(window.__tamelTabs.getTabs().length, 1);
});

test('createTab: without switching nothing loads; without a URL the tab is the current page', async () => {
  const page = await pageAt(`${FORUM}/a`);
  page.run();
  const api = page.window.__tamelTabs;
  assert.equal(api.createTab('https://servers.vorn.example/x', false), 'tab_2');
  assert.equal(api.createTab(undefined, false), 'tab_3');
  assert.equal(api.createTab('', false), 'tab_4');
  assert.deepEqual(page.tabs().slice(1), [
    { id: 'tab_2', url: 'https://servers.vorn.example/x', title: 'servers.vorn.example' },
    { id: 'tab_3', url: `${FORUM}/a`, title: 'Vorn 社区论坛' },
    { id: 'tab_4', url: `${FORUM}/a`, title: 'Vorn 社区论坛' },
  ]);
  assert.equal(api.getActiveTabId(), 'tab_1');
  assert.equal(page.loads, 0);
  // Switching to a tab of the same URL loads nothing either.
  api.switchToTab('tab_3');
  assert.equal(api.getActiveTabId(), 'tab_3');
  assert.equal(page.loads, 0);
  api.createTab('https://servers.vorn.example/y', true);
  assert.equal(api.getActiveTabId(), 'tab_5');
  assert.equal(page.loads, 1);
});

// A tab's switch loads its URL into this very page, so a javascript: URL would run in the page's
// own origin: the tab manager navigates only where the window's guard can judge, whoever asks.
const NOT_NAVIGABLE = [
  'javascript:window.hit=1',
  'JavaScript:window.hit=1',
  ' javascript:window.hit=1',
  'java\tscript:window.hit=1',
  'data:text/html,<script>parent.hit=1</script>',
  'blob:https://forum.vorn.example/0d1e',
  'file:///etc/passwd',
  'vbscript:msgbox(1)',
  'mailto:a@example.org',
  'steam://connect/127.0.0.1:27015',
  'tamel://auth/callback?token=x',
  // Pages without the bar: the window would be left blank, with no tab or back button to leave by.
  'about:blank',
  'ABOUT:blank',
  'about:srcdoc',
];

test('createTab refuses a URL no tab could navigate to, from the page or the native side', async () => {
  for (const url of NOT_NAVIGABLE) {
    const page = await pageAt(`${FORUM}/`);
    page.run();
    assert.equal(page.window.__tamelTabs.createTab(url, true), null, url);
    assert.equal(page.window.__tamelTabs.createTab(url, false), null, url);
    callFunction(page, 'create-tab', { url });
    assert.equal(page.tabs().length, 1, url);
    assert.equal(page.loads, 0, url);
    assert.equal(page.window.hit, undefined, url);
    assert.deepEqual(page.errors, [], url);
  }
  const page = await pageAt(`${FORUM}/dir/`);
  page.run();
  assert.equal(page.window.__tamelTabs.createTab('../up', false), 'tab_2');
  assert.equal(page.window.__tamelTabs.createTab('http://elsewhere.example/', false), 'tab_3');
});

test('switching to a tab or going back never loads a URL no tab could navigate to, however a tab came to hold it', async () => {
  for (const url of NOT_NAVIGABLE) {
    const page = await pageAt(`${FORUM}/t`);
    page.run();
    const api = page.window.__tamelTabs;
    api.createTab(`${FORUM}/t`, false);
    // The list is live: a page script can put any URL into a tab.
    api.getTabs()[1].url = url;
    api.switchToTab('tab_2');
    // Leaving the tab puts that URL on its back list; coming back and going back offers it.
    api.switchToTab('tab_1');
    api.switchToTab('tab_2');
    click(page, page.document.getElementById('tamel-back-btn'));
    assert.equal(page.loads, 0, url);
    assert.equal(page.window.hit, undefined, url);
    assert.equal(page.window.location.href, `${FORUM}/t`, url);
  }
});

test('closeTab: never the last tab; the active one hands over to its right neighbour; others only redraw', async () => {
  const page = await pageAt(`${FORUM}/`);
  page.run();
  const api = page.window.__tamelTabs;
  api.closeTab('tab_1');
  assert.equal(page.tabs().length, 1);
  api.closeTab('tab_9');
  api.switchToTab('tab_9');
  api.createTab(`${FORUM}/`, false);
  api.createTab('https://servers.vorn.example/third', false);
  api.switchToTab('tab_2');
  assert.equal(page.loads, 0);
  api.closeTab('tab_2');
  assert.equal(api.getActiveTabId(), 'tab_3');
  assert.equal(page.loads, 1);
  assert.deepEqual(page.tabs().map((t) => t.id), ['tab_1', 'tab_3']);
  api.closeTab('tab_1');
  assert.equal(page.loads, 1);
  assert.deepEqual(page.shown(), [{ title: 'servers.vorn.example', active: true }]);
});

test('closing the last tab of the list while active switches to the new last one', async () => {
  const page = await pageAt(`${FORUM}/`);
  page.run();
  const api = page.window.__tamelTabs;
  api.createTab(`${FORUM}/`, false);
  api.switchToTab('tab_2');
  api.closeTab('tab_2');
  assert.equal(api.getActiveTabId(), 'tab_1');
});

test('the close button closes its tab without selecting it', async () => {
  const page = await pageAt(`${FORUM}/`);
  page.run();
  page.window.__tamelTabs.createTab('https://servers.vorn.example/', false);
  const second = page.document.querySelectorAll('.tamel-tab-close')[1];
  click(page, second);
  assert.equal(page.tabs().length, 1);
  assert.equal(page.window.__tamelTabs.getActiveTabId(), 'tab_1');
  assert.equal(page.loads, 0);
});

test('links aimed at _blank become tabs, resolved against the page', async () => {
  const cases = [
    ['/a', `${FORUM}/a`],
    ['//other.example/x', 'https://other.example/x'],
    ['sub/page?q=1', `${FORUM}/dir/sub/page?q=1`],
    ['https://servers.vorn.example/s', 'https://servers.vorn.example/s'],
    ['http://plain.example', 'http://plain.example'],
  ];
  for (const [href, url] of cases) {
    const page = await pageAt(`${FORUM}/dir/index.php`);
    page.run();
    const link = page.document.createElement('a');
    link.setAttribute('href', href);
    link.setAttribute('target', '_blank');
    link.innerHTML = '<span>inside</span>';
    let reachedPage = false;
    link.addEventListener('click', () => (reachedPage = true));
    page.document.body.append(link);
    const event = click(page, link.firstChild);
    assert.equal(event.defaultPrevented, true, href);
    assert.equal(reachedPage, false, href);
    assert.deepEqual(page.tabs()[1], { id: 'tab_2', url, title: getTitle(url) }, href);
    assert.equal(page.window.__tamelTabs.getActiveTabId(), 'tab_2');
  }
  function getTitle(url) {
    const host = new URL(url).hostname;
    return host === 'forum.vorn.example' ? 'Vorn 社区论坛' : host;
  }
});

test('other links are left to the page', async () => {
  const others = [['/x', null], ['/x', '_self'], ['', '_blank'], [null, '_blank']];
  // One no tab could navigate to goes on to the native new-window handler, which refuses it.
  for (const url of NOT_NAVIGABLE) others.push([url, '_blank']);
  for (const [href, target] of others) {
    const page = await pageAt(`${FORUM}/`);
    page.run();
    const link = page.document.createElement('a');
    if (href !== null) link.setAttribute('href', href);
    if (target) link.setAttribute('target', target);
    let reachedPage = false;
    link.addEventListener('click', (e) => {
      reachedPage = !e.defaultPrevented;
      e.preventDefault();
    });
    page.document.body.append(link);
    click(page, link);
    assert.equal(page.tabs().length, 1, `${href} ${target}`);
    assert.equal(reachedPage, true, `${href} ${target}`);
    assert.equal(page.window.hit, undefined, `${href} ${target}`);
  }
});

test('window.open: http, https and "/" URLs become tabs; anything else reaches the previous window.open', async () => {
  const page = await pageAt(`${FORUM}/t/1`);
  const previous = [];
  page.window.open = (...args) => {
    previous.push(args);
    return null;
  };
  page.run();
  assert.equal(page.window.open('/post/2', '_blank', 'width=10'), page.window);
  assert.equal(page.tabs()[1].url, `${FORUM}/post/2`);
  assert.equal(page.window.open('https://servers.vorn.example/'), page.window);
  assert.equal(page.tabs()[2].url, 'https://servers.vorn.example/');
  assert.equal(page.window.open('mailto:a@example.org', 'x', 'y'), null);
  assert.equal(page.window.open(), null);
  assert.equal(page.tabs().length, 3);
  assert.deepEqual(previous, [['mailto:a@example.org', 'x', 'y'], [undefined, undefined, undefined]]);
});

test('titles are shown as text, never as markup', async () => {
  const page = await pageAt(`${FORUM}/`);
  page.run();
  page.window.__tamelTabs.getTabs()[0].title = '<img src=x onerror="window.hit=1">';
  page.window.__tamelTabs.createTab('https://servers.vorn.example/', false);
  assert.equal(page.document.querySelector('.tamel-tab-title').textContent, '<img src=x onerror="window.hit=1">');
  assert.equal(page.document.querySelector('#tamel-tabs-container img'), null);
});

test('getTabs hands out the live list', async () => {
  const page = await pageAt(`${FORUM}/`);
  page.run();
  page.window.__tamelTabs.getTabs().push({ id: 'tab_x', url: 'https://servers.vorn.example/', title: 'added' });
  page.window.__tamelTabs.createTab('https://servers.vorn.example/', false);
  assert.deepEqual(page.shown().map((t) => t.title), ['Vorn 社区论坛', 'added', 'servers.vorn.example']);
});

test('an unparsable URL gets the new-tab title', async () => {
  const page = await pageAt(`${FORUM}/`);
  page.run();
  page.window.__tamelTabs.createTab('not a url', false);
  assert.equal(page.tabs()[1].title, '新标签页');
});

test('the new-tab button opens the forum', async () => {
  const page = await pageAt('https://servers.vorn.example/');
  page.run();
  click(page, page.document.getElementById('tamel-new-tab-btn'));
  assert.deepEqual(page.tabs()[1], { id: 'tab_2', url: FORUM, title: 'Vorn 社区论坛' });
  assert.equal(page.loads, 1);
});

test('the new-tab function adds a tab only where the tab manager runs, and keeps hostile URLs whole', async () => {
  const hostile = "https://forum.vorn.example/a'b\\c');window.hit=1;('";
  const bare = await pageAt(`${FORUM}/`);
  callFunction(bare, 'create-tab', { url: hostile });
  assert.equal(bare.window.hit, undefined);
  const page = await pageAt(`${FORUM}/`);
  page.run();
  callFunction(page, 'create-tab', { url: hostile });
  assert.equal(page.window.hit, undefined);
  assert.equal(page.tabs()[1].url, hostile);
});

test('the login form posts uid and auth exactly as given, whatever they hold', async () => {
  const values = [
    ['42', 'plain'],
    ['', ''],
    ["o'neil", 'a"b\\c'],
    ['1', "\\'"],
    ['</script><script>window.hit=1</script>', 'line\nbreak\rreturn'],
    ['\u2028\u2029', '\t\u5c0f\u660e 😀'],
    ["');window.hit=1;('", '"+window.hit=1+"'],
    ['a\u0000b', '\u0000'],
  ];
  for (const [uid, auth] of values) {
    const page = await pageAt('about:blank', '<!doctype html><body></body>');
    let submitted = null;
    page.window.HTMLFormElement.prototype.submit = function () {
      submitted = {
        method: this.method,
        action: this.action,
        fields: [...this.elements].map((e) => [e.type, e.name, e.value]),
      };
    };
    callFunction(page, 'login-form', { action: `${FORUM}/plugin.php?id=quil_core_api:tamel_login_to_bbs`, uid, auth });
    assert.equal(page.window.hit, undefined, JSON.stringify([uid, auth]));
    assert.deepEqual(submitted, {
      method: 'post',
      action: `${FORUM}/plugin.php?id=quil_core_api:tamel_login_to_bbs`,
      fields: [['hidden', 'uid', uid], ['hidden', 'auth', auth]],
    }, JSON.stringify([uid, auth]));
    // Nothing is left behind in the page's global names.
    assert.equal(page.window.form, undefined);
  }
});

// Fragment-only navigations keep the document, so the tab list survives them and the per-tab
// history can be followed within one page.
test('per-tab history: a tab left on another page remembers it; back and forward walk that history', async () => {
  const page = await pageAt(`${FORUM}/t#a`);
  page.run();
  const api = page.window.__tamelTabs;
  const back = page.document.getElementById('tamel-back-btn');
  const forward = page.document.getElementById('tamel-forward-btn');
  const here = () => page.window.location.href;
  const history = () => page.tabs().map((t) => [t.id, t.url]);

  api.createTab(`${FORUM}/t#b`, true);
  assert.equal(here(), `${FORUM}/t#b`);
  api.switchToTab('tab_1');
  assert.equal(here(), `${FORUM}/t#a`);
  // The page moves on inside tab 1; leaving the tab saves where it was.
  page.window.location.hash = 'c';
  api.switchToTab('tab_2');
  assert.deepEqual(history(), [['tab_1', `${FORUM}/t#c`], ['tab_2', `${FORUM}/t#b`]]);
  assert.equal(back.disabled, true, 'tab 2 has no history of its own');
  api.switchToTab('tab_1');
  assert.equal(here(), `${FORUM}/t#c`);
  assert.equal(back.disabled, false);
  assert.equal(forward.disabled, true);

  click(page, back);
  assert.equal(here(), `${FORUM}/t#a`);
  assert.equal(page.tabs()[0].url, `${FORUM}/t#a`);
  click(page, back); // nothing left to go back to
  assert.equal(here(), `${FORUM}/t#a`);
  click(page, forward);
  assert.equal(here(), `${FORUM}/t#c`);
  assert.equal(page.tabs()[0].url, `${FORUM}/t#c`);
  click(page, forward); // nothing left to go forward to
  assert.equal(here(), `${FORUM}/t#c`);
  api.switchToTab('tab_1'); // redraws: history back to one entry behind, none ahead
  assert.equal(back.disabled, false);
  assert.equal(forward.disabled, true);

  // Leaving a tab from a new page empties its forward list.
  click(page, back);
  page.window.location.hash = 'd';
  api.switchToTab('tab_2');
  api.switchToTab('tab_1');
  assert.equal(here(), `${FORUM}/t#d`);
  assert.equal(forward.disabled, true);
  click(page, back);
  assert.equal(here(), `${FORUM}/t#a`);
  assert.equal(page.loads, 0);
  assert.deepEqual(page.errors, []);
});

test('the page load event gives the active tab the document title, or the URL title when it has none', async () => {
  for (const [title, expected] of [['Thread 9', 'Thread 9'], ['', 'Vorn 社区论坛']]) {
    const dom = new JSDOM(`<!doctype html><head><title>${title}</title></head><body>late</body>`, {
      url: `${FORUM}/t/9`,
      runScripts: 'outside-only',
      virtualConsole: new VirtualConsole(),
    });
    const { window } = dom;
    window.eval(TAB_MANAGER);
    await new Promise((r) => window.addEventListener('DOMContentLoaded', r));
    assert.equal(window.__tamelTabs.getTabs()[0].title, 'Vorn 社区论坛', 'titled from the URL until the page has loaded');
    await new Promise((r) => window.addEventListener('load', r));
    assert.equal(window.__tamelTabs.getTabs()[0].title, expected);
    assert.equal(window.document.querySelector('.tamel-tab-title').textContent, expected);
  }
});

test('without a body the bar waits for the DOM, then builds once', async () => {
  const page = await pageAt(`${FORUM}/`);
  const body = page.document.body;
  body.remove();
  page.run();
  assert.ok(page.logs.includes('[Tamel] initTabManager called, body exists: false head exists: true'), page.logs.join('\n'));
  assert.ok(page.logs.includes('[Tamel] Waiting for DOM...'));
  assert.equal(page.window.__tamelTabs, undefined);
  page.document.documentElement.append(body);
  for (let i = 0; i < 100 && !page.window.__tamelTabs; i++) await new Promise((r) => setTimeout(r, 20));
  assert.equal(page.tabs().length, 1);
  assert.equal(page.document.querySelectorAll('#tamel-tab-bar').length, 1);
  assert.equal(page.document.body.firstElementChild.id, 'tamel-tab-bar');
});

test('an error while building the bar is logged, and later runs in that document do nothing', async () => {
  const page = await pageAt(`${FORUM}/`);
  page.document.head.appendChild = () => {
    throw new Error('head refused');
  };
  page.run();
  assert.equal(page.window.__tamelTabs, undefined);
  assert.ok(page.errors.some((line) => line.startsWith('[Tamel] Error initializing tab manager:') && line.includes('head refused')), page.errors.join('\n'));
  delete page.document.head.appendChild;
  page.run();
  assert.equal(page.window.__tamelTabs, undefined);
  assert.ok(page.logs.includes('[Tamel] Already initialized, skipping'));
});
