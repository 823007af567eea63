import { afterEach, describe, expect, it } from 'vitest';
import { relaunch } from './process';
import { serviceLoaders } from './services';
import { installTestBridge, removeTestBridge } from './test-bridge';

const EXPORTS: Record<keyof typeof serviceLoaders, string[]> = {
  http: ['fetch'],
  dialog: ['message', 'ask', 'confirm', 'open', 'save'],
  opener: ['open', 'openUrl'],
  event: ['listen', 'once', 'emit', 'emitTo'],
  notification: ['isPermissionGranted', 'requestPermission', 'sendNotification'],
};

afterEach(removeTestBridge);

describe('outside the desktop shell', () => {
  // Callers recognise an unloadable service by these words (the site API client, the webhooks).
  it.each(Object.keys(EXPORTS) as (keyof typeof serviceLoaders)[])(
    'the %s loader rejects as a module load failure',
    async (name) => {
      await expect(serviceLoaders[name]()).rejects.toThrow(/module/);
    },
  );

  it('the restart rejects and asks nothing', async () => {
    await expect(relaunch()).rejects.toThrow('desktop shell not available');
  });
});

describe('inside the desktop shell', () => {
  it.each(Object.entries(EXPORTS))('the %s loader gives the module', async (name, exported) => {
    installTestBridge();
    const module = await serviceLoaders[name as keyof typeof serviceLoaders]();
    for (const fn of exported) expect(typeof (module as Record<string, unknown>)[fn]).toBe('function');
  });

  it('the restart asks the process service', async () => {
    const calls = installTestBridge();
    await relaunch();
    expect(calls).toEqual([{ cmd: 'plugin:process|restart', args: {} }]);
  });
});
