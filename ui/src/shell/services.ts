// Loaders of the five service modules. Each module is its own script asset, fetched on first use
// by a dynamic import (the build's preload helper adds the module-preload link before it).
// Outside the desktop shell a loader rejects with a text naming the module, so callers take
// their own fallback (the page's fetch, window.open, the page's notifications, ...).

import { isShellAvailable } from './core';
import { moduleUnavailable } from './errors';

export type HttpModule = typeof import('./http/index');
export type DialogModule = typeof import('./dialog/index');
export type OpenerModule = typeof import('./opener/index');
export type EventModule = typeof import('./event');
export type NotificationModule = typeof import('./notification/index');

function requireShell(service: string): void {
  if (!isShellAvailable()) throw moduleUnavailable(service);
}

export async function loadHttp(): Promise<HttpModule> {
  requireShell('http');
  return import('./http/index');
}

export async function loadDialog(): Promise<DialogModule> {
  requireShell('dialog');
  return import('./dialog/index');
}

export async function loadOpener(): Promise<OpenerModule> {
  requireShell('opener');
  return import('./opener/index');
}

export async function loadEvent(): Promise<EventModule> {
  requireShell('event');
  return import('./event');
}

export async function loadNotification(): Promise<NotificationModule> {
  requireShell('notification');
  return import('./notification/index');
}

export const serviceLoaders = {
  http: loadHttp,
  dialog: loadDialog,
  opener: loadOpener,
  event: loadEvent,
  notification: loadNotification,
} as const;
