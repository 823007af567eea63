import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { SHELL_EVENT_DOM_NAME } from './core-events';
import { emit, emitTo, listen, once } from './event';
import { installTestBridge, removeTestBridge, type RecordedCall } from './test-bridge';

let calls: RecordedCall[];
const unlistens: (() => Promise<void>)[] = [];

beforeEach(() => {
  calls = installTestBridge(() => null);
});
afterEach(async () => {
  await Promise.all(unlistens.splice(0).map((stop) => stop()));
  removeTestBridge();
});

async function listenFor(event: string, handler: Parameters<typeof listen>[1]) {
  const stop = await listen(event, handler);
  unlistens.push(stop);
  return stop;
}

// What the program does: call the bridge's emitEvent with the payload as JSON text.
function programEmits(event: string, payload: unknown): void {
  window.__VORN_IPC__!.emitEvent!(event, JSON.stringify(payload));
}

it("delivers the program's events by name, each listener with its own id", async () => {
  const token = vi.fn();
  const again = vi.fn();
  const other = vi.fn();
  await listenFor('login-token-ready', token);
  await listenFor('login-token-ready', again);
  await listenFor('other-event', other);
  programEmits('login-token-ready', '{"token":"t"}');
  expect(token).toHaveBeenCalledExactlyOnceWith({
    event: 'login-token-ready',
    id: expect.any(Number),
    payload: '{"token":"t"}',
  });
  expect(again).toHaveBeenCalledOnce();
  expect(again.mock.calls[0][0].id).not.toBe(token.mock.calls[0][0].id);
  expect(other).not.toHaveBeenCalled();
  expect(calls[0]).toEqual({ cmd: 'plugin:event|listen', args: { event: 'login-token-ready' } });
});

it('stops delivering after unlisten and tells the program once', async () => {
  const handler = vi.fn();
  const unlisten = await listen('login-token-ready', handler);
  await unlisten();
  await unlisten();
  programEmits('login-token-ready', 'x');
  expect(handler).not.toHaveBeenCalled();
  expect(calls.filter((c) => c.cmd === 'plugin:event|unlisten')).toEqual([
    { cmd: 'plugin:event|unlisten', args: { event: 'login-token-ready', eventId: expect.any(Number) } },
  ]);
});

it('unlisten settles even when the program refuses it', async () => {
  const handler = vi.fn();
  const unlisten = await listen('tick', handler);
  installTestBridge(() => {
    throw 'window is closing';
  });
  await expect(unlisten()).resolves.toBeUndefined();
  programEmits('tick', 1);
  expect(handler).not.toHaveBeenCalled();
});

it('once delivers one event only', async () => {
  const handler = vi.fn();
  unlistens.push(await once('tick', handler));
  programEmits('tick', 1);
  programEmits('tick', 2);
  expect(handler).toHaveBeenCalledExactlyOnceWith({ event: 'tick', id: expect.any(Number), payload: 1 });
});

it('a failing listener does not keep the others from the event', async () => {
  const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  const second = vi.fn();
  await listenFor('tick', () => {
    throw new Error('boom');
  });
  await listenFor('tick', second);
  programEmits('tick', null);
  expect(second).toHaveBeenCalledOnce();
  expect(error).toHaveBeenCalled();
});

it('ignores a DOM event without a name and a payload that is not JSON', async () => {
  const handler = vi.fn();
  await listenFor('tick', handler);
  window.dispatchEvent(new CustomEvent(SHELL_EVENT_DOM_NAME, { detail: { payload: 1 } }));
  window.__VORN_IPC__!.emitEvent!('tick', '{not json');
  expect(handler).toHaveBeenCalledExactlyOnceWith({ event: 'tick', id: expect.any(Number), payload: null });
});

it('emits to all windows or to one', async () => {
  await emit('ping', { n: 1 });
  await emitTo('main', 'ping');
  expect(calls).toEqual([
    { cmd: 'plugin:event|emit', args: { event: 'ping', payload: { n: 1 } } },
    { cmd: 'plugin:event|emit_to', args: { target: 'main', event: 'ping', payload: null } },
  ]);
});

it.each(['', 'with space', 'dot.ted', 'é'])('refuses the event name %j without asking the program', async (name) => {
  await expect(listen(name, vi.fn())).rejects.toThrow('invalid event name');
  await expect(emit(name)).rejects.toThrow('invalid event name');
  expect(calls).toEqual([]);
});

it('a refused listen registers nothing', async () => {
  const handler = vi.fn();
  installTestBridge(() => {
    throw 'Command plugin:event|listen not allowed by ACL';
  });
  await expect(listen('tick', handler)).rejects.toBe('Command plugin:event|listen not allowed by ACL');
  programEmits('tick', 1);
  expect(handler).not.toHaveBeenCalled();
});

it('gives a bridge without emitEvent the same delivery', async () => {
  installTestBridge(() => null, { withEmitEvent: false });
  const handler = vi.fn();
  await listenFor('tick', handler);
  programEmits('tick', { n: 2 });
  expect(handler).toHaveBeenCalledExactlyOnceWith({ event: 'tick', id: expect.any(Number), payload: { n: 2 } });
});
