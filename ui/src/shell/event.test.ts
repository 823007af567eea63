import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { SHELL_EVENT_DOM_NAME } from './core-events';
import { emit, emitTo, listen, once } from './event';
import { installTestBridge, removeTestBridge, type RecordedCall } from './test-bridge';

let calls: RecordedCall[];
let nextId: number;

beforeEach(() => {
  nextId = 40;
  calls = installTestBridge((cmd) => (cmd === 'plugin:event|listen' ? (nextId += 1) : null));
});
afterEach(removeTestBridge);

// What the program does: call the bridge's emitEvent with the payload as JSON text.
function programEmits(event: string, payload: unknown): void {
  window.__VORN_IPC__!.emitEvent!(event, JSON.stringify(payload));
}

it('delivers the program\'s events by name, with the listener id', async () => {
  const token = vi.fn();
  const other = vi.fn();
  await listen('login-token-ready', token);
  await listen('other-event', other);
  programEmits('login-token-ready', '{"token":"t"}');
  expect(token).toHaveBeenCalledExactlyOnceWith({ event: 'login-token-ready', id: 41, payload: '{"token":"t"}' });
  expect(other).not.toHaveBeenCalled();
  expect(calls.slice(0, 2)).toEqual([
    { cmd: 'plugin:event|listen', args: { event: 'login-token-ready' } },
    { cmd: 'plugin:event|listen', args: { event: 'other-event' } },
  ]);
});

it('stops delivering after unlisten and tells the program once', async () => {
  const handler = vi.fn();
  const unlisten = await listen('login-token-ready', handler);
  await unlisten();
  await unlisten();
  programEmits('login-token-ready', 'x');
  expect(handler).not.toHaveBeenCalled();
  expect(calls.filter((c) => c.cmd === 'plugin:event|unlisten')).toEqual([
    { cmd: 'plugin:event|unlisten', args: { event: 'login-token-ready', eventId: 41 } },
  ]);
});

it('once delivers one event only', async () => {
  const handler = vi.fn();
  await once('tick', handler);
  programEmits('tick', 1);
  programEmits('tick', 2);
  expect(handler).toHaveBeenCalledExactlyOnceWith({ event: 'tick', id: 41, payload: 1 });
});

it('a failing listener does not keep the others from the event', async () => {
  const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  const second = vi.fn();
  await listen('tick', () => {
    throw new Error('boom');
  });
  await listen('tick', second);
  programEmits('tick', null);
  expect(second).toHaveBeenCalledOnce();
  expect(error).toHaveBeenCalled();
});

it('ignores a DOM event without a name and a payload that is not JSON', async () => {
  const handler = vi.fn();
  await listen('tick', handler);
  window.dispatchEvent(new CustomEvent(SHELL_EVENT_DOM_NAME, { detail: { payload: 1 } }));
  window.__VORN_IPC__!.emitEvent!('tick', '{not json');
  expect(handler).toHaveBeenCalledExactlyOnceWith({ event: 'tick', id: 41, payload: null });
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

it('fails on a listen answer that is no id', async () => {
  installTestBridge(() => 'x');
  await expect(listen('tick', vi.fn())).rejects.toThrow('unexpected value');
});
