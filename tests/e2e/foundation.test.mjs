// The program's start-up, bridge, dispatcher and end, in a real window under Xvfb.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { launchProgram, quietPeriod, runProgramDirectly, until } from './lib/harness.mjs';
import { captureBridgeKey, droppedCallLines, postRawCalls, rawAnswers } from './lib/bridge-wire.mjs';

let app;
after(async () => {
  if (app) await app.quit();
});

async function mainProgram() {
  app ??= await launchProgram();
  return app;
}

test('an unknown command is rejected with a plain string naming it', async () => {
  const program = await mainProgram();
  for (const name of ['Query_server_a2s', 'query_server_a2s ', 'nope']) {
    const answer = await program.invoke(name, {});
    assert.deepEqual(answer, { ok: false, error: `Command ${name} not found`, errorType: 'string' });
  }
});

test('argument errors carry the key, the command and the cause', async () => {
  const program = await mainProgram();
  const answer = await program.invoke('query_server_a2s', { ip: '127.0.0.1', port: 27015 });
  assert.equal(
    answer.error,
    'invalid args `port` for command `query_server_a2s`: invalid type: integer `27015`, expected a string',
  );
});

// The style sheet's own stacks, family by family, as CSS lists.
function sheetStacks() {
  const sheet = readFileSync(new URL('../../ui/src/index.css', import.meta.url), 'utf8');
  const theme = /@theme\s*\{([^}]*)\}/.exec(sheet)[1];
  const list = (property) => new RegExp(`${property}:([^;]+);`).exec(theme)[1].replace(/\s+/g, ' ').trim();
  return { '--font-sans': list('--font-sans'), '--font-mono': list('--font-mono') };
}

test("the page's font stacks are narrowed to this system's families and draw what the whole stacks draw", async () => {
  const program = await mainProgram();
  const whole = sheetStacks();
  const drawn = await program.execute(
    `const [whole] = arguments;
     const root = getComputedStyle(document.documentElement);
     const probe = document.createElement('span');
     probe.textContent = 'Server 服务器签到 0123 WWW iii';
     document.body.append(probe);
     const widths = (family) => [400, 600, 700].map((weight) => {
       probe.style.font = \`\${weight} 17px \${family}\`;
       return probe.getBoundingClientRect().width;
     });
     const out = Object.fromEntries(Object.keys(whole).map((p) => [p, {
       narrowed: root.getPropertyValue(p).trim(), asNarrowed: widths(\`var(\${p})\`), asWhole: widths(whole[p]) }]));
     probe.remove();
     return out;`,
    [whole],
  );
  for (const [property, { narrowed, asNarrowed, asWhole }] of Object.entries(drawn)) {
    // No Linux system has the Apple and Windows fonts either stack names first.
    assert.ok(narrowed.split(',').length < whole[property].split(',').length, `${property}: ${narrowed}`);
    assert.match(narrowed, /(sans-serif|monospace)$/, property);
    assert.deepEqual(asNarrowed, asWhole, `${property}: ${narrowed} draws as ${whole[property]}`);
  }
});

test('a call with another bridge key never settles and is reported without either key', async () => {
  const program = await mainProgram();
  const wrongKey = 'AAAAAAAAAAAAAAAAAAAA';
  await postRawCalls(program, `return [JSON.stringify({ key: ${JSON.stringify(wrongKey)}, cmd: 'nope', args: {} })];`);
  await until(() => droppedCallLines(program.stderr()).some((l) => l.wrongKey), 'the dropped-call line');
  // A good call posted after it is answered; the dropped one never is.
  assert.equal((await program.invoke('has_stored_credentials', {})).ok, true);
  assert.deepEqual(await rawAnswers(program), {});
  const stderr = program.stderr();
  assert.match(stderr, /bridge key/);
  assert.ok(!stderr.includes(wrongKey));
  assert.ok(!stderr.includes(await captureBridgeKey(program)));
});

test('a page that is not the embedded interface gets the ACL text, in main and in another window', async () => {
  const program = await mainProgram();
  const server = createServer((req, res) => res.end('<!doctype html><title>other</title>'));
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const mainHandle = await program.windowHandle();
  try {
    await program.navigate(`http://127.0.0.1:${server.address().port}/`);
    const fromOtherPage = await program.invoke('load_monitor_data', {});
    assert.equal(fromOtherPage.error, 'Command load_monitor_data not allowed by ACL');
    await program.navigate('vorn://app/index.html');

    const second = await program.newWindow();
    await program.switchToWindow(second);
    const fromOtherWindow = await program.invoke('forum_reload', {});
    assert.equal(fromOtherWindow.error, 'Command forum_reload not allowed by ACL');
    const service = await program.invoke('plugin:dialog|save', {});
    assert.equal(service.error, 'Command plugin:dialog|save not allowed by ACL');
  } finally {
    await program.switchToWindow(mainHandle);
    server.close();
  }
});

test('closing main keeps the process while another window is open; closing the last exits 0', async () => {
  const program = await launchProgram();
  try {
    const main = await program.windowHandle();
    const second = await program.newWindow();
    await program.switchToWindow(main);
    await program.closeWindow();
    await quietPeriod(1000);
    assert.equal(await program.exitCode(500), null, 'the process must outlive its main window');
    await program.switchToWindow(second);
    assert.equal(await program.execute('return 1 + 1'), 2);
    await program.closeWindow();
    assert.equal(await program.exitCode(10_000), 0);
  } finally {
    await program.quit();
    program.cleanUp();
  }
});

test('a start-up failure exits 101 with its line', async () => {
  const { code, stderr } = await runProgramDirectly({ env: { DISPLAY: '', WAYLAND_DISPLAY: '' } });
  assert.equal(code, 101);
  assert.match(stderr, /^Failed to setup app: no display could be opened$/m);
});
