import { getEventListeners } from 'node:events';
import { describe, expect, it, vi } from 'vitest';
import { CHECKIN_ID, startSampleForumApi } from '../../../../tools/sample-forum-api/forum-api.mjs';
import { SERVER_LIFETIME_MS } from '../../../test-timeouts';
import { serverOfFile } from '../test/server-of-file';
import { useFakeTimeouts } from '../test/test-clock';
import { fetchWithTimeout } from './timed-fetch';

const forum = serverOfFile(() => startSampleForumApi({ lifetimeMs: SERVER_LIFETIME_MS }));
const post = (signal: AbortSignal, timeoutMs = 5_000) =>
  fetchWithTimeout(`${forum.url}/plugin.php?id=${CHECKIN_ID}`, { method: 'POST', body: 'uid=1', signal }, timeoutMs);

/** The abort listeners on a signal, as the engine holds them. */
const listenersOn = (signal: AbortSignal) => getEventListeners(signal, 'abort').length;

describe("a caller's signal that outlives its exchanges", () => {
  it('holds no listener of theirs once they ended, however they ended, and still ends the next one', async () => {
    forum.control.reset();
    const controller = new AbortController();
    const { signal } = controller;
    forum.control.setRules([
      { id: CHECKIN_ID, status: 200, body: { status: 1 }, times: 3 },
      { id: CHECKIN_ID, status: 500, body: 'down', times: 1 },
      { id: CHECKIN_ID, hold: true },
    ]);
    for (let i = 0; i < 3; i += 1) expect((await post(signal)).status).toBe(200);
    expect((await post(signal)).status).toBe(500);
    await expect(
      fetchWithTimeout('http://127.0.0.1:9/', { method: 'POST', body: 'x', signal }, 5_000),
    ).rejects.toBeInstanceOf(TypeError);
    useFakeTimeouts();
    const timedOut = expect(post(signal, 1_000)).rejects.toThrow('request timed out');
    await vi.waitFor(() => expect(forum.control.requests()).toHaveLength(5), { interval: 0 });
    await vi.advanceTimersByTimeAsync(1_000);
    await timedOut;
    expect(listenersOn(signal)).toBe(0);

    const held = post(signal);
    await vi.waitFor(() => expect(forum.control.requests()).toHaveLength(6));
    controller.abort(new Error('session ended'));
    await expect(held).rejects.toThrow('session ended');
    expect(listenersOn(signal)).toBe(0);
  });
});
