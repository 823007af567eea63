// The event service: listen to events the desktop program emits, and emit events of the page's own.

import { callService } from './commands';
import { addEventHandler, removeEventHandler, type ShellEvent, type ShellEventHandler } from './core-events';
import { invalidEventName } from './errors';

export type { ShellEvent, ShellEventHandler } from './core-events';
export type UnlistenFn = () => Promise<void>;

// The same rule the program applies; checked here so a bad name fails before the round trip.
const EVENT_NAME = /^[A-Za-z0-9\-/:_]+$/;

function checkName(event: string): void {
  if (!EVENT_NAME.test(event)) throw invalidEventName(event);
}

async function stop(event: string, id: number): Promise<void> {
  if (!removeEventHandler(id)) return;
  // The page already ignores this listener; a failed unlisten only leaves a delivery it drops.
  await callService('plugin:event|unlisten', { event, eventId: id }).catch(() => undefined);
}

let lastId = 0;

/** Listener ids are the page's own; the program may hand every event to every page. */
export async function listen<T>(event: string, handler: ShellEventHandler<T>): Promise<UnlistenFn> {
  checkName(event);
  await callService('plugin:event|listen', { event });
  lastId += 1;
  const id = lastId;
  addEventHandler(id, event, handler as ShellEventHandler<unknown>);
  return () => stop(event, id);
}

/** Listens for the next event of that name only. */
export async function once<T>(event: string, handler: ShellEventHandler<T>): Promise<UnlistenFn> {
  const unlisten = await listen<T>(event, (received: ShellEvent<T>) => {
    void unlisten();
    handler(received);
  });
  return unlisten;
}

/** Delivers to every listening window, this one included. */
export async function emit(event: string, payload?: unknown): Promise<void> {
  checkName(event);
  await callService('plugin:event|emit', { event, payload: payload ?? null });
}

/** Delivers to the window with that label only. */
export async function emitTo(target: string, event: string, payload?: unknown): Promise<void> {
  checkName(event);
  await callService('plugin:event|emit_to', { target, event, payload: payload ?? null });
}
