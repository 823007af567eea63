import { act, cleanup, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import { clearAllData, deleteAllDatabases } from './clear-all-data';
import { keepFetchOnLoopback, renderSettings } from '../test-providers';

vi.mock('../../shell/services', () => ({
  loadHttp: vi.fn(() => Promise.reject(new Error('no module'))),
  loadOpener: vi.fn(),
}));

type Outcome = 'success' | 'blocked' | 'error';

/** A stand-in for the web view's database factory that records what it was asked. */
function fakeDatabases(names: Array<string | undefined>, outcome: (name: string) => Outcome = () => 'success') {
  const deleted: string[] = [];
  const factory = {
    databases: vi.fn(async () => names.map((name) => ({ name, version: 1 }) as IDBDatabaseInfo)),
    deleteDatabase: vi.fn((name: string) => {
      const request = {} as IDBOpenDBRequest;
      setTimeout(() => {
        const result = outcome(name);
        if (result === 'error') {
          Object.defineProperty(request, 'error', { value: new DOMException(`cannot delete ${name}`, 'UnknownError') });
          request.onerror?.(new Event('error'));
          return;
        }
        deleted.push(name);
        if (result === 'blocked') request.onblocked?.(new Event('blocked') as IDBVersionChangeEvent);
        else request.onsuccess?.(new Event('success'));
      }, 5);
      return request;
    }),
  };
  return { factory, deleted };
}

interface Seen {
  cmd: string;
  localKeys: number;
  sessionKeys: number;
  deleted: number;
}

function bridgeRecording(deleted: () => number, answers: Record<string, () => unknown> = {}) {
  const seen: Seen[] = [];
  const calls = installTestBridge((cmd) => {
    seen.push({ cmd, localKeys: localStorage.length, sessionKeys: sessionStorage.length, deleted: deleted() });
    const answer = answers[cmd];
    return answer
      ? answer()
      : cmd === 'clear_credentials'
        ? { success: true, message: '凭据已清除', steamid64: null, securecode: null }
        : null;
  });
  return { seen, calls };
}

function fillStorage() {
  for (const [key, value] of [
    ['tamel_api_token', 'secret'],
    ['tamel-desktop-state', '{"favorites":["127.0.0.1:27015"]}'],
    ['vorn-theme-settings', '{"darkMode":false}'],
    ['vorn-language', 'en'],
    ['tamel_monitor_rules', '[]'],
    ['tamel-dismissed-update-version', '1.9.0'],
  ])
    localStorage.setItem(key, value);
  sessionStorage.setItem('forum-session', 'x');
}

beforeEach(() => {
  localStorage.clear();
  keepFetchOnLoopback();
  sessionStorage.clear();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  removeTestBridge();
});

describe('clearAllData', () => {
  it('empties both storages and every named database before the credentials, then restarts', async () => {
    fillStorage();
    const { factory, deleted } = fakeDatabases(['cache', undefined, 'monitor-cache'], (name) =>
      name === 'cache' ? 'blocked' : 'success',
    );
    const { seen } = bridgeRecording(() => deleted.length);
    await clearAllData(factory);
    expect(seen).toEqual([
      { cmd: 'clear_credentials', localKeys: 0, sessionKeys: 0, deleted: 2 },
      { cmd: 'plugin:process|restart', localKeys: 0, sessionKeys: 0, deleted: 2 },
    ]);
    expect(factory.deleteDatabase.mock.calls.map(([name]) => name)).toEqual(['cache', 'monitor-cache']);
  });

  it('goes on to the restart when the credential command fails', async () => {
    const { seen } = bridgeRecording(() => 0, {
      clear_credentials: () => {
        throw 'Command clear_credentials is not implemented yet';
      },
    });
    await clearAllData();
    expect(seen.map((s) => s.cmd)).toEqual(['clear_credentials', 'plugin:process|restart']);
    expect(console.error).toHaveBeenCalledWith(
      '[SecureStorage] Failed to clear credentials:',
      'Command clear_credentials is not implemented yet',
    );
  });

  it('stops at a database that cannot be deleted, leaving the storages cleared', async () => {
    fillStorage();
    const { factory } = fakeDatabases(['a', 'b'], (name) => (name === 'b' ? 'error' : 'success'));
    const { seen } = bridgeRecording(() => 0);
    await expect(clearAllData(factory)).rejects.toThrow('cannot delete b');
    expect(seen).toEqual([]);
    expect(localStorage.length).toBe(0);
    expect(sessionStorage.length).toBe(0);
  });

  it('skips the databases where the web view cannot list them', async () => {
    await expect(deleteAllDatabases(undefined)).resolves.toBeUndefined();
    await expect(deleteAllDatabases({ deleteDatabase: vi.fn() } as never)).resolves.toBeUndefined();
  });
});

describe('the clear-data dialog', () => {
  async function openDialog() {
    const user = userEvent.setup();
    renderSettings();
    await user.click(screen.getByRole('button', { name: 'Clear Data' }));
    return user;
  }

  it('lists what goes and can be cancelled; its backdrop does nothing', async () => {
    const calls = installTestBridge();
    const user = await openDialog();
    const dialog = screen.getByRole('dialog', { name: 'Confirm Clear Data' });
    expect(dialog.textContent).toContain('Are you sure you want to clear all app data? This will:');
    expect([...dialog.querySelectorAll('li')].map((li) => li.textContent)).toEqual([
      'Clear login status',
      'Reset theme settings',
      'Delete local favorites',
      'Clear cached data',
    ]);
    expect(dialog.textContent).toContain('⚠️ This action cannot be undone. App will restart automatically.');
    await user.click(screen.getByTestId('clear-data-backdrop'));
    expect(screen.getByRole('dialog')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(calls).toEqual([]);
  });

  it('is busy while the restart is asked for', async () => {
    fillStorage();
    let restarted: () => void = () => {};
    const { seen } = bridgeRecording(() => 0, {
      'plugin:process|restart': () =>
        new Promise<null>((resolve) => {
          restarted = () => resolve(null);
        }),
    });
    const user = await openDialog();
    await user.click(screen.getByRole('button', { name: 'Clear and Restart' }));
    const busy = screen.getByRole('button', { name: 'Clearing...' });
    expect((busy as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Cancel' }) as HTMLButtonElement).disabled).toBe(true);
    await vi.waitFor(() => expect(seen.map((s) => s.cmd)).toEqual(['clear_credentials', 'plugin:process|restart']));
    expect(seen[0].localKeys).toBe(0);
    await act(async () => restarted());
  });

  it('outside the desktop program the restart fails: logged, dialog closed, page still running', async () => {
    fillStorage();
    const user = await openDialog();
    await user.click(screen.getByRole('button', { name: 'Clear and Restart' }));
    await vi.waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(console.error).toHaveBeenCalledWith(
      'Failed to clear data and restart:',
      expect.objectContaining({ message: 'desktop shell not available' }),
    );
    expect(localStorage.getItem('tamel_api_token')).toBeNull();
    expect(screen.getByRole('button', { name: 'Clear Data' })).toBeTruthy();
  });
});
