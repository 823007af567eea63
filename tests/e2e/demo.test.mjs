// The demo world exactly as `make run` starts it (tools/demo/world.mjs for this build folder),
// against the real program: the site lists the demo's game servers as they answer live, cards draw
// the site's map pictures, the forum account of the README logs in and checks in, and the update
// switch shows the update dialog.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createSocket } from 'node:dgram';
import { machine } from 'node:os';
import { join } from 'node:path';
import {
  attachProgram, buildDir, freePort, launchProgram, makeRunDir, openedLinks, programBinary, programProcessesWith, projectRoot, runEnvironment,
  scaled, SITE_URL, until,
} from './lib/harness.mjs';
import { DEMO_ACCOUNT, DEMO_SERVERS, startDemoWorld } from '../../tools/demo/world.mjs';

/** Binds a UDP socket on a free loopback port. */
const bindUdp = (port = 0) => new Promise((resolve, reject) => {
  const socket = createSocket('udp4');
  socket.once('error', reject);
  socket.bind(port, '127.0.0.1', () => resolve(socket));
});

/** Free UDP ports for the demo's game servers, so a test leaves the demo's own to an open `make run`. */
async function freeGamePorts() {
  const sockets = await Promise.all(DEMO_SERVERS.map(() => bindUdp()));
  const ports = sockets.map((s) => s.address().port);
  await Promise.all(sockets.map((s) => new Promise((r) => s.close(r))));
  return ports;
}

/** The addresses the site lists first, where the demo's game servers stand. */
async function siteAddresses(world) {
  const answer = await (await fetch(`${world.site.url}/api/servers?per_page=${DEMO_SERVERS.length}`)).json();
  return answer.servers.map((s) => `${s.ip}:${s.port}`);
}

/** What the page shows on each server card, read in the page. */
const readCards = (app) => app.execute(`return [...document.querySelectorAll('[data-testid="server-card"]')].map((card) => {
    const img = card.querySelector('img');
    return {
      name: card.querySelector('h3').textContent,
      address: card.querySelector('h3 + p').textContent,
      map: card.querySelector('.bottom-2.left-3').textContent,
      players: card.querySelector('.bottom-2.right-3').textContent,
      picture: { src: img.currentSrc || img.src, complete: img.complete, width: img.naturalWidth },
    };
  })`);

const dialogTitled = (title) => `//div[@role='dialog'][.//h2[normalize-space(.)='${title}']]`;

/** Starts the world as `make run UPDATE=<update>` does, and the program, around one suite's tests. */
function demoRun(update) {
  const run = {};
  before(async () => {
    run.world = await startDemoWorld({ build: buildDir, update, lifetimeSeconds: 600, gamePorts: DEMO_SERVERS.map(() => 0) });
    run.app = await launchProgram();
  });
  after(async () => {
    await run.app?.quit();
    run.app?.cleanUp();
    await run.world?.close();
  });
  return run;
}

describe('the demo world of make run', () => {
  const run = demoRun('same');

  test('the site lists each demo game server with the name, map and players it answers live', async () => {
    const { world, app } = run;
    const names = world.gameServers.map((s) => s.name);
    const cards = await until(async () => {
      const shown = await readCards(app);
      return names.every((name) => shown.some((c) => c.name === name)) && shown;
    }, 'a card for each demo server');
    for (const server of world.gameServers) {
      const card = cards.find((c) => c.name === server.name);
      const [ip, port] = server.address.split(':');
      const live = await app.invoke('query_server_a2s', { ip, port });
      assert.equal(live.ok, true, JSON.stringify(live));
      assert.equal(live.value.success, true, JSON.stringify(live.value));
      assert.deepEqual(
        { name: card.name, address: card.address, map: card.map, players: card.players },
        { name: live.value.name, address: server.address, map: live.value.map_name, players: `${live.value.players}/${live.value.max_players}` },
      );
    }
    // The rest of the site's records are listed after them.
    assert.ok(cards.length > world.gameServers.length, `${cards.length} cards`);
  });

  test('a card draws the map picture the site serves', async () => {
    const { world, app } = run;
    const first = world.gameServers[0];
    const card = await until(async () => {
      const found = (await readCards(app)).find((c) => c.name === first.name);
      return found?.picture.complete && found.picture.width > 1 && found;
    }, `the picture of ${first.map} on its card`);
    assert.equal(card.picture.src, `${world.site.url}/mapimage/${first.map}.webp`);
    assert.equal(card.picture.width, 320);
    await app.saveScreenshot('demo-servers');
  });

  test('the demo forum account logs in with remember-me, and the check-in tab checks in', async () => {
    const { world, app } = run;
    await app.click(await app.find("//header//button[normalize-space(.)='登录']"));
    const dialog = dialogTitled('用户登录');
    await app.type(await app.find(`${dialog}//input[@placeholder='输入您的 SteamID64']`), DEMO_ACCOUNT.steamid64);
    await app.type(await app.find(`${dialog}//input[@type='password']`), DEMO_ACCOUNT.securecode);
    assert.equal(await app.execute(`return document.evaluate(${JSON.stringify(`${dialog}//input[@type='checkbox']`)}, document, null,
      XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue.checked`), true);
    await app.click(await app.find(`${dialog}//button[@type='submit']`));
    await app.waitFor(`return document.querySelector('[data-testid="forum-user"]')?.textContent === ${JSON.stringify(DEMO_ACCOUNT.username)}`);

    await app.click(await app.find("//button[@role='tab'][normalize-space(.)='Check-in']"));
    await app.click(await app.find("//button[normalize-space(.)='Check In Now']"));
    await app.waitFor('return document.querySelector(\'[data-testid="checkin-result"]\')?.textContent.includes("签到成功")');
    const checkIns = world.forum.api.requests().filter((r) => r.path === '/plugin.php?id=quil_core_api:tamel_sign');
    assert.equal(checkIns.length, 1);
    assert.equal(checkIns[0].body, `uid=${DEMO_ACCOUNT.uid}&auth=${DEMO_ACCOUNT.user_auth}`);
    await app.saveScreenshot('demo-check-in');
  });
});

describe('the demo world of make run UPDATE=newer', () => {
  const run = demoRun('newer');

  test('the update dialog opens by itself, announcing the newer version', async () => {
    const { world, app } = run;
    const dialog = dialogTitled('Update Available');
    await app.find(`${dialog}//*[@data-testid='update-latest'][normalize-space(.)='v${world.update.control.manifest().version}']`, { timeoutMs: 20_000 });
    await app.saveScreenshot('demo-update');
  });

  test('Download Now hands the system the Linux archive for this machine', async () => {
    const { world, app } = run;
    const dialog = dialogTitled('Update Available');
    await app.click(await app.find(`${dialog}//button[normalize-space(.)='Download Now']`));
    const wanted = `${world.update.url}/downloads/vorn-server-browser-1.9.0-linux-${machine()}.tar.gz`;
    await until(() => openedLinks(app.runDir).includes(wanted), `${wanted} at the system handler`);
  });
});

describe('the demo world keeps its game servers where they were', () => {
  test('two starts put each game server on the same port, and the site lists it there', async () => {
    const gamePorts = await freeGamePorts();
    const expected = gamePorts.map((port) => `127.0.0.1:${port}`);
    for (const start of ['first', 'second']) {
      const world = await startDemoWorld({ build: buildDir, lifetimeSeconds: 120, gamePorts });
      try {
        assert.deepEqual(world.gameServers.map((s) => s.address), expected, `the ${start} start`);
        assert.deepEqual(await siteAddresses(world), expected, `the site at the ${start} start`);
        assert.ok(!world.lines().some((line) => line.includes('note')), world.lines().join('\n'));
      } finally {
        await world.close();
      }
    }
  });

  test('a port another program holds gives that server a free one, said in one line, and the site lists where it is', async () => {
    const gamePorts = await freeGamePorts();
    const holders = await Promise.all([1, 3].map((index) => bindUdp(gamePorts[index])));
    const world = await startDemoWorld({ build: buildDir, lifetimeSeconds: 120, gamePorts });
    try {
      const addresses = world.gameServers.map((s) => s.address);
      for (const [index, port] of gamePorts.entries()) {
        if (index === 1 || index === 3) assert.notEqual(addresses[index], `127.0.0.1:${port}`);
        else assert.equal(addresses[index], `127.0.0.1:${port}`);
      }
      assert.deepEqual(await siteAddresses(world), addresses);
      const notes = world.lines().filter((line) => line.trimStart().startsWith('note'));
      assert.equal(notes.length, 1, world.lines().join('\n'));
      assert.match(notes[0], new RegExp(`UDP ports ${gamePorts[1]}, ${gamePorts[3]} are taken`));
    } finally {
      await world.close();
      await Promise.all(holders.map((s) => new Promise((r) => s.close(r))));
    }
  });
});

/**
 * Starts `make run`'s demo as scripts/run-demo.sh does (tools/demo/cli.mjs with the program), on free
 * game ports, with the program under automation at an address of the test's and in its own
 * session and process group, as a terminal's foreground job is. `marker` tells its processes apart.
 */
async function startDemoCli(marker) {
  const runDir = makeRunDir();
  const target = `127.0.0.1:${await freePort()}`;
  const cli = join(projectRoot, 'tools', 'demo', 'cli.mjs');
  const child = spawn(process.execPath, [cli, '--build', buildDir, '--game-ports', 'any', '--program', programBinary, '--', '--automation', marker], {
    env: runEnvironment(runDir, { WEBKIT_INSPECTOR_SERVER: target }),
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  const demo = { child, runDir, target, out: '', err: '' };
  child.stdout.on('data', (d) => (demo.out += d));
  child.stderr.on('data', (d) => (demo.err += d));
  demo.exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  return demo;
}

/** The demo's end within the time-out, or null. */
const endOf = (demo, ms = 30_000) => Promise.race([demo.exited, new Promise((r) => setTimeout(() => r(null), scaled(ms)))]);

/** Ends what a test left running: its driver sessions, the demo and any program process of `marker`. */
async function stopDemo(demo, marker, ...programs) {
  for (const program of programs) await program?.quit();
  if (demo.child.exitCode === null) process.kill(-demo.child.pid, 'SIGTERM');
  await endOf(demo, 10_000);
  for (const left of programProcessesWith(marker)) process.kill(left.pid, 'SIGKILL');
}

/** Whether anything still answers at the site's address. */
const siteAnswers = () => fetch(`${SITE_URL}/api/servers?per_page=1`).then(() => true, () => false);

/** Asserts that the demo ends with exit code 0, leaving no program process of `marker` and no site. */
async function assertDemoEndsWholly(demo, marker) {
  assert.deepEqual(await endOf(demo), { code: 0, signal: null }, demo.out + demo.err);
  assert.deepEqual(programProcessesWith(marker), []);
  assert.equal(await siteAnswers(), false, 'the site still answers after the demo ended');
}

/** Waits until the page lists every demo game server; answers the names shown. */
async function demoServersListed(app) {
  const names = DEMO_SERVERS.map((s) => s.name);
  return until(async () => {
    const shown = (await readCards(app)).map((c) => c.name);
    return names.every((name) => shown.includes(name)) && shown;
  }, 'a card for each demo server', 60_000);
}

/** Clicks the element at `xpath` like a user who first scrolled down to it. */
async function clickInView(app, xpath) {
  const element = await app.find(xpath);
  await app.execute('arguments[0].scrollIntoView({ block: "center", behavior: "instant" })', [{ 'element-6066-11e4-a52e-4f735466cecf': element }]);
  return app.click(element);
}

describe('make run when the program restarts', () => {
  test('clear data restarts the program inside the demo world, and closing the restarted one stops the world', async () => {
    const marker = `--e2e-demo=${process.pid}-${Date.now()}`;
    const demo = await startDemoCli(marker);
    let first;
    let second;
    try {
      const started = await until(() => programProcessesWith(marker)[0], 'the program');
      first = await attachProgram({ target: demo.target, runDir: demo.runDir });
      await demoServersListed(first);

      await first.click(await first.find("//button[@role='tab'][normalize-space(.)='Settings']"));
      await clickInView(first, "//button[normalize-space(.)='Clear Data']");
      clickInView(first, "//button[normalize-space(.)='Clear and Restart']").catch(() => {});
      await until(() => !programProcessesWith(marker).some((p) => p.pid === started.pid), 'the end of the first program');
      await first.quit();
      first = undefined;

      // The demo names the process that took over once the first has wholly ended, which on a busy
      // machine comes well after its page is gone. Read from the line, not guessed beforehand: the
      // restart starts the program through a short-lived copy of the first, which a look at the
      // process list can catch.
      const said = await until(() => /The program restarted \(process (\d+)\)/.exec(demo.out), 'the line saying the program restarted', 60_000);
      assert.equal(demo.child.exitCode, null, `the demo ended with the first program:\n${demo.out}${demo.err}`);
      const restarted = programProcessesWith(marker).find((p) => p.pid === Number(said[1]));
      assert.ok(restarted && restarted.pid !== started.pid, `process ${said[1]} is no restarted program of this run`);
      second = await attachProgram({ target: restarted.target, runDir: demo.runDir });
      await demoServersListed(second);
      assert.equal(demo.out.match(/The program restarted/g).length, 1, demo.out);

      // Closing the restarted program's one window ends it, and with it the demo.
      second.closeWindow().catch(() => {});
      await assertDemoEndsWholly(demo, marker);
    } finally {
      await stopDemo(demo, marker, first, second);
    }
  });

  test('Ctrl-C after a restart ends the restarted program and the world, with exit code 0', async () => {
    const marker = `--e2e-demo-interrupt=${process.pid}-${Date.now()}`;
    const demo = await startDemoCli(marker);
    let first;
    let second;
    try {
      const started = await until(() => programProcessesWith(marker)[0], 'the program');
      first = await attachProgram({ target: demo.target, runDir: demo.runDir });
      first.invoke('plugin:process|restart', {}, { settleMs: 2000 }).catch(() => {});
      const restarted = await until(() => programProcessesWith(marker).find((p) => p.pid !== started.pid), 'the restarted program');
      await first.quit();
      first = undefined;
      second = await attachProgram({ target: restarted.target, runDir: demo.runDir });
      await demoServersListed(second);

      // Ctrl-C signals the terminal's whole foreground group: the demo, its servers, the program.
      process.kill(-demo.child.pid, 'SIGINT');
      await assertDemoEndsWholly(demo, marker);
    } finally {
      await stopDemo(demo, marker, first, second);
    }
  });
});

