// The demo world of `make run`: fake game servers, the sample site listing them beside its other
// records, the sample forum (pages, login and check-in on one port) and the sample update host,
// all on the loopback addresses a build was made with. One description (servers.json) feeds
// both the game servers' live answers and the site's records of them.
//
//   const world = await startDemoWorld({ build: 'build', update: 'newer' });
//   world.gameServers;   // [{ name, map, players, max_players, bots, ..., address: '127.0.0.1:41234' }]
//   world.lines();       // what listens where, for a person
//   await world.close();
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { startSampleSite } from '../sample-site/site.mjs';
import { startSampleForum } from '../sample-forum/forum.mjs';
import { SAMPLE_ACCOUNT } from '../sample-forum-api/forum-api.mjs';
import { startSampleUpdate } from '../sample-update/server.mjs';

const description = JSON.parse(readFileSync(new URL('./servers.json', import.meta.url), 'utf8'));

/** The demo's game servers as described, without their addresses. */
export const DEMO_SERVERS = description.servers.map((server) => ({ ...description.game, ...server }));
/** The forum account the demo forum knows. */
export const DEMO_ACCOUNT = SAMPLE_ACCOUNT;
/** How many servers the demo site lists: the demo's own first, then made-up ones. */
export const DEMO_SITE_COUNT = 60;

/** The site, forum and update addresses a build folder was made with (its addresses.json). */
export function buildAddresses(build) {
  return JSON.parse(readFileSync(join(resolve(build), 'addresses.json'), 'utf8'));
}

/** The site's record of a described server: exactly what the server answers live. */
function siteRecord(server, address) {
  return {
    address, name: server.name, map_name: server.map, players: server.players, max_players: server.max_players,
    bots: server.bots, vac: server.vac, password: false, game: server.game, game_id: server.app_id, game_type: 'cs2',
    version: server.version, category: server.category, mode: server.category.toLowerCase(), region: server.region,
    country_code: server.country_code, country_name: server.country_name,
  };
}

function gameServerFlags(server, lifetimeSeconds) {
  return ['--name', server.name, '--map', server.map, '--players', server.players, '--max-players', server.max_players,
    '--bots', server.bots, '--vac', server.vac, '--game', server.game, '--folder', server.folder, '--app-id', server.app_id,
    '--version', server.version, '--challenge', 'required', '--lifetime-seconds', lifetimeSeconds].map(String);
}

function startGameServer(binary, server, lifetimeSeconds) {
  const child = spawn(binary, gameServerFlags(server, lifetimeSeconds), { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolveServer, reject) => {
    let out = '';
    let err = '';
    child.once('error', (error) => reject(new Error(`cannot start ${binary}: ${error.message}`)));
    child.once('exit', (code) => reject(new Error(`the game server "${server.name}" ended with ${code}: ${err.trim()}`)));
    child.stderr.on('data', (d) => (err += d));
    child.stdout.on('data', (d) => {
      out += d;
      const match = /port=(\d+)/.exec(out);
      if (!match) return;
      child.removeAllListeners('exit');
      resolveServer({ ...server, address: `127.0.0.1:${match[1]}`, stop: () => child.kill('SIGTERM') });
    });
  });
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
 */
export async function startDemoWorld({ build = 'build', addresses, fakeGameServer, update = 'same', lifetimeSeconds = 0 } = {}) {
  const at = addresses ?? buildAddresses(build);
  const binary = fakeGameServer ?? join(resolve(build), 'tools', 'fake-game-server', 'vorn-fake-game-server');
  const lifetimeMs = lifetimeSeconds * 1000;
  const started = [];
  const close = async () => {
    for (const part of started.reverse()) await part.close();
  };
  try {
    const gameServers = [];
    for (const server of DEMO_SERVERS) {
      const running = await startGameServer(binary, server, lifetimeSeconds);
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
      ],
    };
  } catch (error) {
    await close();
    throw error;
  }
}
