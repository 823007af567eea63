import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSampleForum, LOGIN_PATH, CHECKIN_PATH } from './forum.mjs';
import { CHECKIN_ID, LOGIN_ID, SAMPLE_ACCOUNT } from '../sample-forum-api/forum-api.mjs';

test('the login endpoint records the posted form exactly and sets a session cookie', async () => {
  const forum = await startSampleForum();
  try {
    const auth = `a'b"c\\</script>+&=%`;
    const res = await fetch(forum.url + LOGIN_PATH, {
      method: 'POST',
      headers: { 'content-type': 'application/x-www-form-urlencoded', 'user-agent': 'probe' },
      body: new URLSearchParams([['uid', '42'], ['auth', auth]]).toString(),
    });
    assert.equal(res.status, 200);
    assert.match(res.headers.get('set-cookie'), /^forum_session=uid-42;/);
    assert.match(await res.text(), /Welcome back, user 42/);
    const [seen] = forum.requests();
    assert.deepEqual(seen.form, [['uid', '42'], ['auth', auth]]);
    assert.equal(seen.headers['user-agent'], 'probe');
    const again = async (cookie) => (await fetch(forum.url + LOGIN_PATH, { headers: cookie ? { cookie } : {} })).text();
    assert.match(await again(res.headers.get('set-cookie').split(';')[0]), /Welcome back, user 42/);
    assert.match(await again(''), /Not logged in/);
    assert.equal(forum.requests().filter((r) => r.method === 'POST').length, 1);
  } finally {
    await forum.close();
  }
});

test('pages: home with its links, threads, the check-in page, and 404 for the rest', async () => {
  const forum = await startSampleForum();
  try {
    const home = await (await fetch(forum.url + '/')).text();
    for (const id of ['thread-link', 'blank-link', 'other-link', 'open-thread', 'open-other', 'open-mailto']) assert.match(home, new RegExp(`id="${id}"`));
    assert.match(home, new RegExp(`${forum.otherUrl}/elsewhere`));
    assert.match(await (await fetch(forum.url + '/thread/7')).text(), /Thread 7/);
    assert.match(await (await fetch(forum.url + CHECKIN_PATH)).text(), /Check in today/);
    assert.equal((await fetch(forum.url + '/nothing')).status, 404);
  } finally {
    await forum.close();
  }
});

test('it binds loopback only', async () => {
  await assert.rejects(startSampleForum({ host: '0.0.0.0' }), /loopback/);
});

test('an oversized post is dropped unlogged and the forum keeps answering', async () => {
  const forum = await startSampleForum();
  try {
    await assert.rejects(
      fetch(forum.url + LOGIN_PATH, {
        method: 'POST',
        headers: { 'content-type': 'application/x-www-form-urlencoded' },
        body: `uid=1&auth=${'a'.repeat(256 * 1024)}`,
      }).then((res) => res.text()),
    );
    assert.deepEqual(forum.requests(), []);
    assert.equal((await fetch(forum.url + '/thread/1')).status, 200);
    assert.equal(forum.requests().length, 1);
  } finally {
    await forum.close();
  }
});

test('one port serves the pages and the JSON login and check-in the page posts itself', async () => {
  const forum = await startSampleForum();
  try {
    const post = (id, fields) => fetch(`${forum.url}/plugin.php?id=${id}`, {
      method: 'POST', headers: { 'content-type': 'application/x-www-form-urlencoded' }, body: new URLSearchParams(fields).toString(),
    }).then((res) => res.json());
    const login = await post(LOGIN_ID, { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: SAMPLE_ACCOUNT.securecode });
    assert.equal(login.success, true);
    assert.equal(login.data.username, SAMPLE_ACCOUNT.username);
    assert.equal((await post(CHECKIN_ID, { uid: String(login.data.uid), auth: login.data.user_auth })).status, 1);
    // The check-in address is still a page for the forum window.
    assert.match(await (await fetch(forum.url + CHECKIN_PATH)).text(), /Check in today/);
    assert.deepEqual(forum.api.requests().map((r) => r.method), ['POST', 'POST']);
    assert.equal(forum.requests().length, 3);
  } finally {
    await forum.close();
  }
});
