// The demo world of `make run`: fake game servers, the sample site listing them beside its other
// records, the sample forum (pages, login and check-in on one port) and the sample update host,
// all on the loopback addresses a build was made with. One description (servers.json) feeds
// both the game servers' live answers and the site's records of them.
//
//   const world = await startDemoWorld({ build: 'build', update: 'newer' });
//   world.gameServers;   // [{ name, map, players, max_players, bots, ..., address: '127.0.0.1:18483' }]
//   world.lines();       // what listens where, for a person
//   await world.close();
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { buildAddresses } from '../lib/build-addresses.mjs';
import { startSampleSite } from '../sample-site/site.mjs';
import { startSampleForum } from '../sample-forum/forum.mjs';
import { SAMPLE_ACCOUNT } from '../sample-forum-api/forum-api.mjs';
import { startSampleUpdate } from '../sample-update/server.mjs';

const description = JSON.parse(readFileSync(new URL('./servers.json', import.meta.url), 'utf8'));

/** The demo's game servers as described, each with the UDP port it keeps from one start to the next. */
export const DEMO_SERVERS = description.servers.map((server) => ({ ...description.game, ...server }));
/** The forum account the demo forum knows. */
export const DEMO_ACCOUNT = SAMPLE_ACCOUNT;
/** How many servers the demo site lists: the demo's own first, then made-up ones. */
export const DEMO_SITE_COUNT = 60;


/** The site's record of a described server: exactly what the server answers live. */
function siteRecord(server, address) {
  return {
    address, name: server.name, map_name: server.map, players: server.players, max_players: server.max_players,
    bots: server.bots, vac: server.vac, password: false, game: server.game, game_id: server.app_id, game_type: 'cs2',
    version: server.version, category: server.category, mode: server.category.toLowerCase(), region: server.region,
    country_code: server.country_code, country_name: server.country_name,
  };
}

function gameServerFlags(server, port, lifetimeSeconds) {
  return ['--port', port, '--name', server.name, '--map', server.map, '--players', server.players, '--max-players', server.max_players,
    '--bots', server.bots, '--vac', server.vac, '--game', server.game, '--folder', server.folder, '--app-id', server.app_id,
    '--version', server.version, '--challenge', 'required', '--lifetime-seconds', lifetimeSeconds].map(String);
}

function startGameServer(binary, server, port, lifetimeSeconds) {
  const child = spawn(binary, gameServerFlags(server, port, lifetimeSeconds), { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolveServer, reject) => {
    let out = '';
    let err = '';
    child.once('error', (error) => reject(new Error(`cannot start ${binary}: ${error.message}`)));
    child.once('exit', (code) => {
      const failure = new Error(`the game server "${server.name}" ended with ${code}: ${err.trim()}`);
      failure.portTaken = port !== 0 && /address already in use/i.test(err);
      reject(failure);
    });
    child.stderr.on('data', (d) => (err += d));
    child.stdout.on('data', (d) => {
      out += d;
      const match = /port=(\d+)/.exec(out);
      if (!match) return;
      child.removeAllListeners('exit');
      // Stopped once it has ended, so that a start right after finds its port free again.
      const stop = () => new Promise((stopped) => {
        if (child.exitCode !== null || child.signalCode !== null) return stopped();
        child.once('exit', () => stopped());
        child.kill('SIGTERM');
      });
      resolveServer({ ...server, port: Number(match[1]), address: `127.0.0.1:${match[1]}`, stop });
    });
  });
}

/**
 * A game server on its own port, so that a favourite or a monitor rule of it still finds it at the
 * next start; on a free one when another program holds that port (`moved` then names it).
 */
async function startGameServerOn(binary, server, port, lifetimeSeconds) {
  try {
    return await startGameServer(binary, server, port, lifetimeSeconds);
  } catch (error) {
    if (!error.portTaken) throw error;
  }
  return { ...(await startGameServer(binary, server, 0, lifetimeSeconds)), moved: port };
}

/** The one line saying which game servers left their own port this time, if any did. */
function movedLine(moved) {
  if (moved.length === 0) return [];
  if (moved.length === 1) {
    return [`  note    UDP port ${moved[0].moved} is taken by another program, so ${moved[0].name} listens on ${moved[0].address} this time`];
  }
  return [`  note    UDP ports ${moved.map((s) => s.moved).join(', ')} are taken by another program, so those servers listen on the ports above this time`];
}

const portOf = (address) => Number(new URL(address).port);

/** One clear line for a port someone else holds, whichever server met it. */
async function onPort(what, address, start) {
  try {
    return await start(portOf(address));
  } catch (error) {
    if (error?.code === 'EADDRINUSE') throw new Error(`port ${portOf(address)} (the ${what} at ${address}) is taken by another program`);
    throw error;
  }
}

/**
 * Starts the world for the build folder `build` (its addresses.json and its fake game server), or
 * for `addresses` and `fakeGameServer` given directly. `update`: the update host's mode, "same"
 * (no update) or "newer" (the update dialog shows). `lifetimeSeconds`: 0 runs until close().
 * `gamePorts`: the game servers' UDP ports in the order of DEMO_SERVERS (0: any free one), in
 * place of their own, so that a test leaves the demo's ports to an open `make run`.
 */
export async function startDemoWorld({
  build = 'build', addresses, fakeGameServer, update = 'same', lifetimeSeconds = 0, gamePorts = DEMO_SERVERS.map((s) => s.port),
} = {}) {
  if (gamePorts.length !== DEMO_SERVERS.length) throw new Error(`${DEMO_SERVERS.length} game ports are needed, not ${gamePorts.length}`);
  const at = addresses ?? buildAddresses(build);
  const binary = fakeGameServer ?? join(resolve(build), 'tools', 'fake-game-server', 'vorn-fake-game-server');
  const lifetimeMs = lifetimeSeconds * 1000;
  const started = [];
  const close = async () => {
    for (const part of started.reverse()) await part.close();
  };
  try {
    const gameServers = [];
    for (const [index, server] of DEMO_SERVERS.entries()) {
      const running = await startGameServerOn(binary, server, gamePorts[index], lifetimeSeconds);
      started.push({ close: async () => running.stop() });
      gameServers.push(running);
    }
    const servers = gameServers.map((s) => siteRecord(s, s.address));
    const site = await onPort('site', at.site, (port) => startSampleSite({ port, count: DEMO_SITE_COUNT, servers, lifetimeMs }));
    started.push(site);
    const forum = await onPort('forum', at.forum, (port) => startSampleForum({ port, accounts: [DEMO_ACCOUNT], lifetimeMs }));
    started.push(forum);
    const updateHost = await onPort('update host', at.update, (port) => startSampleUpdate({ port, mode: update, lifetimeMs }));
    started.push(updateHost);
    const announced = updateHost.control.manifest()?.version;
    return {
      site, forum, update: updateHost, gameServers, close,
      lines: () => [
        `  site    ${site.url}  stands in for the server-list site: ${DEMO_SITE_COUNT} servers (the ${gameServers.length} below first), map pictures, sign-in`,
        `  forum   ${forum.url}  stands in for the forum: pages, login, check-in (SteamID64 ${DEMO_ACCOUNT.steamid64}, security code ${DEMO_ACCOUNT.securecode})`,
        `  update  ${updateHost.url}  stands in for the update host: announces ${announced ?? update}${update === 'same' ? ' (make run UPDATE=newer announces 1.9.0)' : ''}`,
        ...gameServers.map((s) => `  game    ${s.address.padEnd(15)}  ${s.name} (${s.map}, ${s.players}/${s.max_players})`),
        ...movedLine(gameServers.filter((s) => s.moved)),
      ],
    };
  } catch (error) {
    await close();
    throw error;
  }
}
