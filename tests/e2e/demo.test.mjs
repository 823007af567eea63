// The demo world exactly as `make run` starts it (tools/demo/world.mjs for this build folder),
// against the real program: the site lists the demo's game servers as they answer live, cards draw
// the site's map pictures, the forum account of the README logs in and checks in, and the update
// switch shows the update dialog.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { buildDir, launchProgram, until } from './lib/harness.mjs';
import { DEMO_ACCOUNT, startDemoWorld } from '../../tools/demo/world.mjs';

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
    run.world = await startDemoWorld({ build: buildDir, update, lifetimeSeconds: 600 });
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
});
