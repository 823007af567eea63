// The live query crosses the bridge and the blocking pool to a game server on loopback.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { launchProgram, startFakeGameServer } from './lib/harness.mjs';

let app;
let server;
before(async () => {
  server = await startFakeGameServer({
    name: 'Loopback "Arena" #1',
    map: 'de_dust2',
    players: 12,
    'max-players': 24,
    bots: 2,
    challenge: 'required',
  });
  app = await launchProgram();
});
after(async () => {
  await app?.quit();
  server?.stop();
});

test('query_server_a2s answers the server information as the exact record', async () => {
  const answer = await app.invoke('query_server_a2s', { ip: '127.0.0.1', port: String(server.port) });
  assert.equal(answer.ok, true, JSON.stringify(answer));
  const text = await app.executeAsync(
    `const [port, done] = arguments;
     window.__VORN_IPC__.invoke('query_server_a2s', { ip: '127.0.0.1', port }).then((v) => done(JSON.stringify(v)));`,
    [String(server.port)],
  );
  const value = JSON.parse(text);
  assert.equal(value.success, true);
  assert.equal(value.name, 'Loopback "Arena" #1');
  assert.equal(value.map_name, 'de_dust2');
  assert.deepEqual(
    [value.ip, value.port, value.players, value.max_players, value.bots, value.real_players],
    ['127.0.0.1', String(server.port), 12, 24, 2, 10],
  );
  assert.deepEqual(Object.keys(value), [
    'success', 'error', 'ip', 'port', 'name', 'map_name', 'game', 'players', 'max_players', 'bots',
    'real_players', 'server_type', 'environment', 'password', 'vac', 'version',
  ]);
  assert.ok(text.startsWith('{"success":true,"error":null,"ip":"127.0.0.1",'), text);
});

test('a failed query is a record, not a rejection', async () => {
  const answer = await app.invoke('query_server_a2s', { ip: '127.0.0.1', port: 'abc' });
  assert.equal(answer.ok, true);
  assert.equal(answer.value.success, false);
  assert.equal(typeof answer.value.error, 'string');
});
