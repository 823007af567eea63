// Events from the desktop program reach the page here. The program calls
// `window.__VORN_IPC__.emitEvent(event, payloadJson)` once per window that listens for the event;
// the bridge turns that into a DOM event, and the handlers registered below receive it.

import { bridge } from './core';

export interface ShellEvent<T> {
  event: string;
  /** The page's id of the listener that receives it. */
  id: number;
  payload: T;
}

export type ShellEventHandler<T> = (event: ShellEvent<T>) => void;

/** Name of the DOM event the bridge dispatches on `window`. */
export const SHELL_EVENT_DOM_NAME = 'vorn-shell-event';

interface Registration {
  event: string;
  handler: ShellEventHandler<unknown>;
}

const registrations = new Map<number, Registration>();
let installed = false;

function parsePayload(payloadJson: unknown): unknown {
  if (typeof payloadJson !== 'string') return null;
  try {
    return JSON.parse(payloadJson);
  } catch {
    return null;
  }
}

function emitEvent(event: string, payloadJson: string): void {
  window.dispatchEvent(
    new CustomEvent(SHELL_EVENT_DOM_NAME, { detail: { event, payload: parsePayload(payloadJson) } }),
  );
}

function deliver(dom: Event): void {
  const detail = (dom as CustomEvent<unknown>).detail as { event?: unknown; payload?: unknown } | null;
  if (!detail || typeof detail.event !== 'string') return;
  // A copy, so a handler that stops listening does not disturb this round.
  for (const [id, registration] of [...registrations]) {
    if (registration.event !== detail.event || !registrations.has(id)) continue;
    try {
      registration.handler({ event: detail.event, id, payload: detail.payload ?? null });
    } catch (error) {
      console.error(`[Shell] listener of ${detail.event} failed:`, error);
    }
  }
}

// A bridge without emitEvent gets the same delivery the bridge script performs.
function completeBridge(): void {
  const b = bridge();
  if (!b || typeof b.emitEvent === 'function') return;
  try {
    b.emitEvent = emitEvent;
  } catch {
    // A frozen bridge without emitEvent cannot deliver events; listening still registers.
  }
}

/** Starts delivery; called once at page start, so no event finds the page unprepared. */
export function installEventDelivery(): void {
  completeBridge();
  if (installed) return;
  installed = true;
  window.addEventListener(SHELL_EVENT_DOM_NAME, deliver);
}

export function addEventHandler(id: number, event: string, handler: ShellEventHandler<unknown>): void {
  installEventDelivery();
  registrations.set(id, { event, handler });
}

export function removeEventHandler(id: number): boolean {
  return registrations.delete(id);
}
