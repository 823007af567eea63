// node --test scripts/
// scripts/build.sh in a checkout of its own: a page whose build copies its one source file and the
// site address into index.html, and a CMake project whose one target "embeds" that index.html.
// So each case sees whether the page was built again, and what the program ends up holding.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { before, after, test } from 'node:test';

let root;
const file = (...parts) => join(root, ...parts);
const read = (...parts) => readFileSync(file(...parts), 'utf8');
const pageBuilds = () => read('page-builds.log').split('\n').filter(Boolean).length;

const PAGE_BUILD = `import { mkdirSync, readFileSync, appendFileSync, writeFileSync } from 'node:fs';
const out = process.env.VORN_UI_OUT_DIR;
if (readFileSync('src/page.txt', 'utf8').includes('broken')) process.exit(1);
appendFileSync('../page-builds.log', 'built\\n');
mkdirSync(out, { recursive: true });
writeFileSync(out + '/index.html', readFileSync('src/page.txt', 'utf8') + ' @ ' + process.env.VORN_SITE_URL);
`;

const PROGRAM = `cmake_minimum_required(VERSION 3.25)
project(stub NONE)
set(VORN_PAGE_DIST "" CACHE PATH "")
set(VORN_SITE_URL "" CACHE STRING "")
set(VORN_FORUM_URL "" CACHE STRING "")
set(VORN_UPDATE_URL "" CACHE STRING "")
add_custom_command(OUTPUT embedded.txt COMMAND \${CMAKE_COMMAND} -E copy \${VORN_PAGE_DIST}/index.html embedded.txt
  DEPENDS \${VORN_PAGE_DIST}/index.html VERBATIM)
add_custom_target(program ALL DEPENDS embedded.txt)
`;

/** Runs build.sh for the folder "build" and the page folder "dist" with the given site address. */
function build(site = 'http://127.0.0.1:1') {
  return execFileSync('bash', [file('scripts', 'build.sh'), 'build', 'dist', site, 'http://127.0.0.1:2', 'http://127.0.0.1:3', 'program'],
    { cwd: root, encoding: 'utf8', env: { ...process.env, JOBS: '1' }, stdio: ['ignore', 'pipe', 'pipe'] });
}
const embedded = () => read('build', 'embedded.txt');
const configured = () => read('build', 'build.log').includes('Configuring done');

before(() => {
  root = mkdtempSync(join(tmpdir(), 'build-sh-'));
  mkdirSync(file('scripts'));
  copyFileSync(new URL('./build.sh', import.meta.url), file('scripts', 'build.sh'));
  mkdirSync(file('ui', 'src'), { recursive: true });
  mkdirSync(file('ui', 'node_modules'));
  writeFileSync(file('ui', 'package.json'), JSON.stringify({ scripts: { build: 'node build.mjs' } }));
  writeFileSync(file('ui', 'build.mjs'), PAGE_BUILD);
  writeFileSync(file('ui', 'node_modules', '.package-lock.json'), '{"packages":{}}');
  writeFileSync(file('ui', 'src', 'page.txt'), 'first');
  writeFileSync(file('page-builds.log'), '');
  writeFileSync(file('CMakeLists.txt'), PROGRAM);
  build();
});
after(() => rmSync(root, { recursive: true, force: true }));

test('the first build builds the page and embeds it', () => {
  assert.equal(embedded(), 'first @ http://127.0.0.1:1');
  assert.equal(pageBuilds(), 1);
});

test('an unchanged tree builds no page and configures nothing, even with its files touched', () => {
  const before = pageBuilds();
  const later = new Date(Date.now() + 5_000);
  utimesSync(file('ui', 'src', 'page.txt'), later, later);
  const out = build();
  assert.match(out, /the page \(ui\/dist\) is up to date/);
  assert.equal(pageBuilds(), before);
  assert.equal(configured(), false);
  assert.equal(embedded(), 'first @ http://127.0.0.1:1');
});

// Each changes one input of the page; each must build it again and end in the program.
const changes = [
  { what: 'a changed source', change: () => writeFileSync(file('ui', 'src', 'page.txt'), 'second'), expect: 'second @ http://127.0.0.1:1' },
  { what: 'a new source file', change: () => writeFileSync(file('ui', 'src', 'other.txt'), 'x'), expect: 'second @ http://127.0.0.1:1' },
  { what: 'other installed packages', change: () => writeFileSync(file('ui', 'node_modules', '.package-lock.json'), '{}'), expect: 'second @ http://127.0.0.1:1' },
  { what: 'a page build changed by hand', change: () => writeFileSync(file('ui', 'dist', 'index.html'), 'by hand'), expect: 'second @ http://127.0.0.1:1' },
  { what: 'another site address', site: 'http://127.0.0.1:9', expect: 'second @ http://127.0.0.1:9', configures: true },
];
for (const { what, change, site, expect, configures = false } of changes) {
  test(`${what} builds the page again and the program holds it`, () => {
    const before = pageBuilds();
    change?.();
    build(site);
    assert.equal(pageBuilds(), before + 1);
    assert.equal(embedded(), expect);
    assert.equal(configured(), configures);
  });
}

test('a page that fails to build is built again next time, not taken as up to date', () => {
  writeFileSync(file('ui', 'src', 'page.txt'), 'broken');
  assert.throws(() => build('http://127.0.0.1:9'), (error) => /the page did not build/.test(error.stdout));
  writeFileSync(file('ui', 'src', 'page.txt'), 'third');
  build('http://127.0.0.1:9');
  assert.equal(embedded(), 'third @ http://127.0.0.1:9');
});
