import { act, cleanup, render, renderHook, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '../core/i18n/i18n-provider';
import { loadHttp } from '../shell/services';
import { SETTINGS } from '../core/settings/registry';
import { startUpdateHost, useShellHttp, type SampleUpdate } from './test-update-host';
import type { UpdateCheckResult } from './update-info';
import { AUTO_CHECK_DELAY_MS, UpdateProvider, useUpdateCheck } from './update-provider';

vi.mock('../shell/services', () => ({ loadHttp: vi.fn(), loadOpener: vi.fn() }));

let host: SampleUpdate;
beforeAll(async () => {
  host = await startUpdateHost();
});
afterAll(() => host.close());

beforeEach(() => {
  host.control.reset();
  localStorage.clear();
  localStorage.setItem('vorn-language', 'en');
  useShellHttp(host);
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.mocked(loadHttp).mockReset();
});

let store: ReturnType<typeof useUpdateCheck> | undefined;
function Probe() {
  store = useUpdateCheck();
  return <span data-testid="checking">{String(store.isChecking)}</span>;
}

function start() {
  return render(
    <I18nProvider>
      <UpdateProvider>
        <Probe />
      </UpdateProvider>
    </I18nProvider>,
  );
}

const settle = AUTO_CHECK_DELAY_MS + 2000;
const dialog = () => screen.queryByRole('dialog', { name: 'Update Available' });

describe('the automatic check', () => {
  it('asks once, 1.5 s after start, and opens the dialog for a newer version', async () => {
    start();
    await new Promise((r) => setTimeout(r, AUTO_CHECK_DELAY_MS - 500));
    expect(host.control.requests()).toHaveLength(0);
    expect(await screen.findByRole('dialog', {}, { timeout: settle })).toBeTruthy();
    expect(screen.getByTestId('update-latest').textContent).toBe('v1.9.0');
    expect(host.control.requests()).toHaveLength(1);
  });

  it('stays silent about a skipped version until a manual check, and speaks again for a newer one', async () => {
    localStorage.setItem(SETTINGS.dismissedUpdateVersion.key, '1.9.0');
    const first = start();
    await vi.waitFor(() => expect(console.log).toHaveBeenCalledWith('[Update] User has dismissed version', '1.9.0'), {
      timeout: settle,
    });
    expect(dialog()).toBeNull();

    let result: UpdateCheckResult | undefined;
    await act(async () => {
      result = await store!.triggerManualCheck();
    });
    expect(result?.hasUpdate).toBe(true);
    expect(dialog()).toBeTruthy();
    first.unmount();

    host.control.set({ version: '1.9.1' });
    start();
    expect(await screen.findByRole('dialog', {}, { timeout: settle })).toBeTruthy();
    expect(screen.getByTestId('update-latest').textContent).toBe('v1.9.1');
  });

  it('shows a mandatory update even when its version was skipped', async () => {
    localStorage.setItem(SETTINGS.dismissedUpdateVersion.key, '1.9.0');
    host.control.set({ mode: 'mandatory' });
    start();
    expect(await screen.findByRole('dialog', {}, { timeout: settle })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Later' })).toBeNull();
  });

  it('only logs a failed check', async () => {
    host.control.set({ mode: 'status', status: 404 });
    start();
    await vi.waitFor(
      () =>
        expect(console.warn).toHaveBeenCalledWith(
          '[Update] Auto check failed:',
          'Failed to check for updates: HTTP 404',
        ),
      { timeout: settle },
    );
    expect(dialog()).toBeNull();
  });

  it('never runs when the provider is gone before its time', async () => {
    start().unmount();
    await new Promise((r) => setTimeout(r, AUTO_CHECK_DELAY_MS + 300));
    expect(host.control.requests()).toHaveLength(0);
  });
});

describe('the manual check', () => {
  it('is busy while it runs and resolves with the result; no update opens nothing', async () => {
    host.control.set({ mode: 'same', delayMs: 300 });
    start();
    let done: Promise<UpdateCheckResult> | undefined;
    act(() => {
      done = store!.triggerManualCheck();
    });
    expect(screen.getByTestId('checking').textContent).toBe('true');
    let result: UpdateCheckResult | undefined;
    await act(async () => {
      result = await done;
    });
    expect(result).toEqual({ hasUpdate: false, currentVersion: '1.8.0' });
    expect(screen.getByTestId('checking').textContent).toBe('false');
    expect(dialog()).toBeNull();
  });

  it('can be closed and opened again by a later check', async () => {
    const user = userEvent.setup();
    start();
    await act(async () => {
      await store!.triggerManualCheck();
    });
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(dialog()).toBeNull();
    await act(async () => {
      await store!.triggerManualCheck();
    });
    expect(dialog()).toBeTruthy();
  });
});

it('useUpdateCheck outside its provider names both', () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  expect(() => renderHook(() => useUpdateCheck())).toThrow('useUpdateCheck must be used within UpdateProvider');
});
