import assert from 'node:assert/strict';
import { test } from 'node:test';
import { CHECKIN_ID, LOGIN_ID, SAMPLE_ACCOUNT, startSampleForumApi } from './forum-api.mjs';

const post = (forum, id, fields, headers = {}) => fetch(`${forum.url}/plugin.php?id=${id}`, {
  method: 'POST',
  headers: { 'Content-Type': 'application/x-www-form-urlencoded', ...headers },
  body: new URLSearchParams(fields).toString(),
});

test('logs a known account in and checks it in once a day', async () => {
  const forum = await startSampleForumApi({ lifetimeMs: 10_000 });
  try {
    const ok = await (await post(forum, LOGIN_ID, { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: 'sample-code' })).json();
    assert.deepEqual(ok, { success: true, data: { uid: 1001, username: 'sample_forum_user', steamid64: SAMPLE_ACCOUNT.steamid64, user_auth: 'sample-auth' } });
    const refused = await (await post(forum, LOGIN_ID, { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: 'wrong' })).json();
    assert.equal(refused.success, false);
    const sign = (auth) => post(forum, CHECKIN_ID, { uid: '1001', auth }).then((r) => r.json());
    assert.equal((await sign('sample-auth')).status, 1);
    assert.equal((await sign('sample-auth')).status, 0);
    assert.equal((await sign('other')).status, -1);
    assert.equal(forum.control.requests()[0].body, `steamid64=${SAMPLE_ACCOUNT.steamid64}&securecode=sample-code`);
  } finally {
    await forum.close();
  }
});

test('rules script an endpoint for a number of requests; preflights name the origin', async () => {
  const forum = await startSampleForumApi({ rules: [{ id: CHECKIN_ID, status: 500, body: 'down', times: 1 }], lifetimeMs: 10_000 });
  try {
    const first = await post(forum, CHECKIN_ID, { uid: '1001', auth: 'sample-auth' });
    assert.equal(first.status, 500);
    assert.equal(await first.text(), 'down');
    assert.equal((await post(forum, CHECKIN_ID, { uid: '1001', auth: 'sample-auth' })).status, 200);
    forum.control.setRules([{ id: LOGIN_ID, badJson: true }]);
    assert.match(await (await post(forum, LOGIN_ID, {})).text(), /not json/);
    const preflight = await fetch(`${forum.url}/plugin.php?id=${LOGIN_ID}`, {
      method: 'OPTIONS', headers: { Origin: 'http://127.0.0.1:4173', 'Access-Control-Request-Headers': 'content-type' },
    });
    assert.equal(preflight.headers.get('access-control-allow-origin'), 'http://127.0.0.1:4173');
    assert.equal(preflight.headers.get('access-control-allow-credentials'), 'true');
    assert.equal((await fetch(`${forum.url}/other`, { method: 'POST' })).status, 404);
  } finally {
    await forum.close();
  }
});

test('a held post gets no answer while its preflight and the other endpoint are answered; closing ends it', async () => {
  const forum = await startSampleForumApi({ rules: [{ id: CHECKIN_ID, hold: true }], lifetimeMs: 10_000 });
  const held = post(forum, CHECKIN_ID, { uid: '1001', auth: 'sample-auth' }).then(() => 'answered', () => 'ended');
  for (let i = 0; i < 500 && forum.control.requests().length === 0; i++) await new Promise((r) => setTimeout(r, 10));
  const preflight = await fetch(`${forum.url}/plugin.php?id=${CHECKIN_ID}`, { method: 'OPTIONS', headers: { Origin: 'vorn://app' } });
  assert.equal(preflight.status, 204);
  assert.equal((await post(forum, LOGIN_ID, { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: 'sample-code' })).status, 200);
  assert.equal(await Promise.race([held, new Promise((r) => setTimeout(() => r('waiting'), 300))]), 'waiting');
  await forum.close();
  assert.equal(await held, 'ended');
});

test('binds loopback only', async () => {
  await assert.rejects(startSampleForumApi({ host: '0.0.0.0' }), /loopback/);
});
