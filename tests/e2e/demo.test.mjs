// The demo world exactly as `make run` starts it (tools/demo/world.mjs for this build folder),
// against the real program: the site lists the demo's game servers as they answer live, cards draw
// the site's map pictures, the forum account of the README logs in and checks in, and the update
// switch shows the update dialog.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createSocket } from 'node:dgram';
import { machine } from 'node:os';
import { buildDir, launchProgram, openedLinks, until } from './lib/harness.mjs';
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
