// Start of the page interface, before the page's own bundle code: event delivery, and one read-only
// handle on the service loaders and the restart. The handle keeps the five service modules in every
// build, whatever the page itself imports, and lets browser tests reach them.

import { installEventDelivery } from './core-events';
import { relaunch } from './process';
import { serviceLoaders } from './services';

declare global {
  interface Window {
    __VORN_SHELL_SERVICES__?: Readonly<typeof serviceLoaders & { relaunch: typeof relaunch }>;
  }
}

if (!window.__VORN_SHELL_SERVICES__) {
  Object.defineProperty(window, '__VORN_SHELL_SERVICES__', {
    value: Object.freeze({ ...serviceLoaders, relaunch }),
    enumerable: false,
  });
}

installEventDelivery();
