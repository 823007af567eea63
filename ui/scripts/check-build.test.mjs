// node --test scripts/check-build.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, test } from 'node:test';
import { checkBuild } from './check-build.mjs';

const PAGE = `<!doctype html>
<html lang="en">
  <head>
    <meta charset="UTF-8" />
    <link rel="icon" type="image/svg+xml" href="/vorn.svg" />
    <meta name="viewport" content="width=device-width, initial-scale=1.0" />
    <title>desktop</title>
    <script type="module" crossorigin src="/assets/index-MAIN.js"></script>
    <link rel="stylesheet" crossorigin href="/assets/index-STYLE.css">
  </head>
  <body>
    <div id="root"></div>
  </body>
</html>
`;

const MODULES = {
  'index-DLG.js': 'plugin:dialog|save',
  'index-OPN.js': 'plugin:opener|open_url',
  'index-HTP.js': 'plugin:http|fetch',
  'event-EVT.js': 'plugin:event|listen',
  'index-NTF.js': 'plugin:notification|notify',
};

function mainBundle(modules = Object.keys(MODULES)) {
  const deps = modules.map((m) => `"assets/${m}"`).join(',');
  const loaders = modules.map((m, i) => `()=>p(()=>import(\`./${m}\`),d([${i}]))`).join(',');
  return `const d=(i,m=d,f=(m.f||(m.f=[${deps}])))=>i.map(i=>f[i]);var e="vorn-shell-event";export const l=[${loaders}];`;
}

let dist;

function writeBuild({ page = PAGE, main = mainBundle(), modules = MODULES, css = 'body{margin:0}', extra = {} } = {}) {
  dist = mkdtempSync(join(tmpdir(), 'check-build-'));
  mkdirSync(join(dist, 'assets'));
  writeFileSync(join(dist, 'index.html'), page);
  writeFileSync(join(dist, 'assets/index-MAIN.js'), main);
  writeFileSync(join(dist, 'assets/index-STYLE.css'), css);
  for (const [name, key] of Object.entries(modules)) {
    writeFileSync(join(dist, 'assets', name), `import{i as e}from"./index-MAIN.js";e(\`${key}\`);`);
  }
  for (const [name, text] of Object.entries(extra)) writeFileSync(join(dist, name), text);
  return dist;
}

afterEach(() => rmSync(dist, { recursive: true, force: true }));

test('the embedded shape passes', () => {
  assert.deepEqual(checkBuild(writeBuild()), []);
});

test('a style sheet of cheap selectors passes', () => {
  const css = [
    '@layer base{*,::backdrop{box-sizing:border-box}::file-selector-button{margin:0}}',
    'abbr:where([title]){text-decoration:underline}',
    ':where(select:is([multiple],[size])) optgroup{font-weight:bolder}',
    '.dark\\:bg-gray-800:where(.dark,.dark *){color:red}',
    '@media (hover:hover){.x:is(:where(.group\\/card):hover .x){scale:1.05}}',
    '/* :where(.a > .b){} */.a>.b:where(.c){color:red}',
  ].join('');
  assert.deepEqual(checkBuild(writeBuild({ css })), []);
});

const broken = [
  ['an extra chunk', { extra: { 'assets/shared-XYZ.js': 'export const x=1' } }, /9 files|no service module/],
  ['a public file', { extra: { 'vorn.svg': '<svg/>' } }, /9 files|must not be an asset/],
  [
    'a missing service module',
    { modules: { ...MODULES, 'index-NTF.js': 'nothing' } },
    /0 modules hold the notification/,
  ],
  ['a service inside the bundle', { main: mainBundle() + '"plugin:http|fetch"' }, /main bundle holds the http/],
  [
    'a module without preload',
    { main: mainBundle().replace('"assets/event-EVT.js"', '"assets/x.js"') },
    /does not preload the event/,
  ],
  ['the events core outside the bundle', { main: mainBundle().replace('vorn-shell-event', 'x') }, /events core/],
  [
    'a module importing another module',
    {
      modules: { ...MODULES, 'index-DLG.js': 'plugin:dialog|save`);import"./index-OPN.js";e(`' },
    },
    /dialog module imports index-OPN.js/,
  ],
  [
    'an event module named index',
    {
      modules: Object.fromEntries(
        Object.entries(MODULES).map(([n, k]) => [n === 'event-EVT.js' ? 'index-EVT.js' : n, k]),
      ),
      main: mainBundle(Object.keys(MODULES).map((n) => (n === 'event-EVT.js' ? 'index-EVT.js' : n))),
    },
    /event module index-EVT.js is not named/,
  ],
  [
    'an inline script',
    { page: PAGE.replace('<div id="root"></div>', '<div id="root"></div><script>1</script>') },
    /inline script/,
  ],
  ['a bundle without crossorigin', { page: PAGE.replace('crossorigin src', 'src') }, /module script with crossorigin/],
  ['a missing style sheet', { page: PAGE.replace('index-STYLE.css', 'index-OTHER.css') }, /missing style sheet/],
  ['another title', { page: PAGE.replace('<title>desktop</title>', '<title>Vorn</title>') }, /title/],
  ['a body with content', { page: PAGE.replace('<div id="root"></div>', '<div id="root">x</div>') }, /div#root/],
  [
    'the style sheet before the bundle',
    {
      page: PAGE.replace(/(\s*<script[^\n]*)(\n\s*<link rel="stylesheet"[^\n]*)/, '$2$1'),
    },
    /order is/,
  ],
  [
    'a universal reset of generated content',
    { css: '@layer base{*,:after,:before,::backdrop{margin:0}}' },
    /every element try "\*,:after,:before,::backdrop"/,
  ],
  [
    'a selector wholly inside :where with a combinator',
    { css: '@layer utilities{:where(.space-y-4>:not(:last-child)){margin-block-end:1rem}}' },
    /every element try ":where\(\.space-y-4>:not\(:last-child\)\)"/,
  ],
  [
    'an extra preload link in the page',
    {
      page: PAGE.replace('</title>', '</title><link rel="modulepreload" href="/assets/index-MAIN.js">'),
    },
    /unexpected link/,
  ],
];

for (const [name, build, problem] of broken) {
  test(`refuses ${name}`, () => {
    const problems = checkBuild(writeBuild(build));
    assert.ok(
      problems.some((p) => problem.test(p)),
      `expected ${problem} in:\n${problems.join('\n')}`,
    );
  });
}
