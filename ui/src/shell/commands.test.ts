// The keys and argument shapes the native services expect (docs/shell-services.md).
import { afterEach, expect, it } from 'vitest';
import * as dialog from './dialog/index';
import * as notification from './notification/index';
import * as opener from './opener/index';
import { exit } from './process';
import { installTestBridge, removeTestBridge } from './test-bridge';

afterEach(removeTestBridge);

const CASES: {
  name: string;
  call: () => Promise<unknown>;
  answer: unknown;
  cmd: string;
  args: object;
  result: unknown;
}[] = [
  {
    name: 'save with a filter',
    call: () =>
      dialog.save({
        defaultPath: 'favorites.json',
        filters: [{ name: 'JSON', extensions: ['json'] }],
        title: 'Export',
      }),
    answer: '/home/u/favorites.json',
    cmd: 'plugin:dialog|save',
    args: { title: 'Export', defaultPath: 'favorites.json', filters: [{ name: 'JSON', extensions: ['json'] }] },
    result: '/home/u/favorites.json',
  },
  {
    name: 'save cancelled',
    call: () => dialog.save(),
    answer: null,
    cmd: 'plugin:dialog|save',
    args: { title: null, defaultPath: null, filters: [] },
    result: null,
  },
  {
    name: 'open many',
    call: () => dialog.open({ multiple: true }),
    answer: ['/a', '/b'],
    cmd: 'plugin:dialog|open',
    args: { title: null, defaultPath: null, filters: [], multiple: true, directory: false },
    result: ['/a', '/b'],
  },
  {
    name: 'message',
    call: () => dialog.message('Saved', { kind: 'info' }),
    answer: null,
    cmd: 'plugin:dialog|message',
    args: { message: 'Saved', title: null, kind: 'info', okLabel: null },
    result: undefined,
  },
  {
    name: 'ask yes',
    call: () => dialog.ask('Delete?', { title: 'Vorn' }),
    answer: true,
    cmd: 'plugin:dialog|ask',
    args: { message: 'Delete?', title: 'Vorn', kind: null, okLabel: null, cancelLabel: null },
    result: true,
  },
  {
    name: 'confirm cancelled',
    call: () => dialog.confirm('Go?'),
    answer: false,
    cmd: 'plugin:dialog|confirm',
    args: { message: 'Go?', title: null, kind: null, okLabel: null, cancelLabel: null },
    result: false,
  },
  {
    name: 'open a link',
    call: () => opener.openUrl('steam://connect/1.2.3.4:27015'),
    answer: null,
    cmd: 'plugin:opener|open_url',
    args: { url: 'steam://connect/1.2.3.4:27015' },
    result: undefined,
  },
  {
    name: 'permission still default',
    call: () => notification.isPermissionGranted(),
    answer: null,
    cmd: 'plugin:notification|is_permission_granted',
    args: {},
    result: false,
  },
  {
    name: 'permission granted',
    call: () => notification.isPermissionGranted(),
    answer: true,
    cmd: 'plugin:notification|is_permission_granted',
    args: {},
    result: true,
  },
  {
    name: 'request answered',
    call: () => notification.requestPermission(),
    answer: 'granted',
    cmd: 'plugin:notification|request_permission',
    args: {},
    result: 'granted',
  },
  {
    name: 'request odd answer',
    call: () => notification.requestPermission(),
    answer: 'maybe',
    cmd: 'plugin:notification|request_permission',
    args: {},
    result: 'default',
  },
  {
    name: 'notify',
    call: () => notification.sendNotification({ title: 'de_dust2', body: 'on Vorn #1' }),
    answer: null,
    cmd: 'plugin:notification|notify',
    args: { title: 'de_dust2', body: 'on Vorn #1', icon: null },
    result: undefined,
  },
  { name: 'exit', call: () => exit(3), answer: null, cmd: 'plugin:process|exit', args: { code: 3 }, result: undefined },
];

it.each(CASES)('$name', async ({ call, answer, cmd, args, result }) => {
  const calls = installTestBridge(() => answer);
  await expect(call()).resolves.toEqual(result);
  expect(calls).toEqual([{ cmd, args }]);
});

it('a refusal of the program reaches the caller as its text', async () => {
  const rule = 'Scoped command argument at position 0 was found, but failed regex validation ^x$';
  installTestBridge(() => {
    throw rule;
  });
  await expect(opener.openUrl('file:///etc/passwd')).rejects.toBe(rule);
  await expect(notification.sendNotification('x')).rejects.toBe(rule);
});
