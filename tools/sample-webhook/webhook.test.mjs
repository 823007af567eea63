// node --test tools/sample-webhook/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startSampleWebhook } from './webhook.mjs';

const post = (url, body, headers = { 'Content-Type': 'application/json' }) =>
  fetch(url, { method: 'POST', headers, body: typeof body === 'string' ? body : JSON.stringify(body) });

test('records each kind of post with its body and answers like the service', async (t) => {
  const hook = await startSampleWebhook();
  t.after(() => hook.close());
  const discord = await post(hook.discordUrl('a1'), { embeds: [] });
  const chan = await post(`${hook.serverChanRoot}/SCT123.send`, { title: 'x', desp: 'y' });
  const custom = await post(hook.customUrl(), 'not json', { 'Content-Type': 'text/plain' });
  assert.equal(discord.status, 204);
  assert.equal(chan.status, 200);
  assert.deepEqual(await chan.json(), { code: 0, message: '' });
  assert.equal(custom.status, 200);
  const seen = hook.control.requests();
  assert.deepEqual(seen.map((r) => [r.kind, r.path]), [
    ['discord', '/discord/a1'], ['serverchan', '/serverchan/SCT123.send'], ['custom', '/custom/hook'],
  ]);
  assert.deepEqual(seen[0].json, { embeds: [] });
  assert.equal(seen[2].json, undefined);
  assert.equal(seen[2].body, 'not json');
  assert.equal(seen[1].headers['content-type'], 'application/json');
});

test('scripted answers apply the given number of times, and a dropped post gets no answer', async (t) => {
  const hook = await startSampleWebhook({ answers: [{ path: '/custom/*', status: 500, times: 1 }] });
  t.after(() => hook.close());
  assert.equal((await post(hook.customUrl('x'), {})).status, 500);
  assert.equal((await post(hook.customUrl('x'), {})).status, 200);
  hook.control.setAnswers([{ path: '/discord/gone', drop: true }]);
  await assert.rejects(post(hook.discordUrl('gone'), {}));
  assert.equal(hook.control.requests().length, 3);
});

test('answers preflights for a page on another origin', async (t) => {
  const hook = await startSampleWebhook();
  t.after(() => hook.close());
  const answer = await fetch(hook.customUrl(), {
    method: 'OPTIONS',
    headers: { Origin: 'http://127.0.0.1:4173', 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'content-type' },
  });
  assert.equal(answer.status, 204);
  assert.equal(answer.headers.get('access-control-allow-origin'), 'http://127.0.0.1:4173');
  assert.equal(answer.headers.get('access-control-allow-headers'), 'content-type');
  assert.equal(hook.control.requests().length, 0);
});

test('waitFor resolves once enough posts arrived and fails after its time', async (t) => {
  const hook = await startSampleWebhook();
  t.after(() => hook.close());
  const two = hook.control.waitFor(2, 2000);
  await post(hook.customUrl(), {});
  await post(hook.customUrl(), {});
  assert.equal((await two).length, 2);
  await assert.rejects(hook.control.waitFor(3, 50), /only 2 of 3/);
});

test('refuses an address outside loopback', async () => {
  await assert.rejects(startSampleWebhook({ host: '0.0.0.0' }), /loopback only/);
});
