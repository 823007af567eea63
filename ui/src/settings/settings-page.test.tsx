import { act, cleanup, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getApiBaseUrl, saveApiBaseUrl, SITE_URL } from '../core/api/config';
import { startSite, useShellHttp, type SampleSite } from '../core/api/test-site';
import { appendLog, clearLog } from '../core/log/operation-log';
import { userOnFakeClock } from '../core/test/test-clock';
import { translations } from '../core/i18n/translations';
import { loadHttp } from '../shell/services';
import { formatLogTime } from './logic/format-log-time';
import { SettingsPage } from './settings-page';
import { keepFetchOnLoopback, renderSettings } from './test-providers';

vi.mock('../shell/services', () => ({ loadHttp: vi.fn(), loadOpener: vi.fn() }));

let site: SampleSite;
beforeAll(async () => {
  site = await startSite();
});
afterAll(() => site.close());

beforeEach(() => {
  localStorage.clear();
  clearLog();
  site.control.reset();
  saveApiBaseUrl(site.url);
  keepFetchOnLoopback();
  useShellHttp();
  for (const level of ['log', 'info', 'warn'] as const) vi.spyOn(console, level).mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.mocked(loadHttp).mockReset();
});

const tab = (name: string) => screen.getByRole('tab', { name });

describe('the page frame', () => {
  it('opens on the general sub-tab with the version lines below the card', async () => {
    const user = userEvent.setup();
    renderSettings();
    expect(screen.getByRole('heading', { name: 'Settings', level: 2 })).toBeTruthy();
    expect(screen.getByText('Customize the app to your liking')).toBeTruthy();
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual([
      'General',
      'Appearance',
      'Colors',
      'Operation Log',
    ]);
    expect(tab('General').getAttribute('aria-selected')).toBe('true');
    expect(screen.getByText('Vorn Server Browser Desktop v1.8.0')).toBeTruthy();
    expect(screen.getByText('Built with GTK + React + WebKitGTK')).toBeTruthy();
    const sections = screen.getAllByRole('region').map((s) => within(s).getByRole('heading').textContent);
    expect(sections).toEqual(
      [
        'Language',
        'API Settings',
        'Auto Refresh',
        'Check for Updates',
        'Data Management',
        'Live Server Query Test',
        'Notification Sound',
        'Steam Client',
      ].map((name) => expect.stringContaining(name)),
    );
    await user.click(tab('Appearance'));
    expect(tab('Appearance').getAttribute('aria-selected')).toBe('true');
    expect(screen.queryByRole('button', { name: /Save Settings/ })).toBeNull();
  });

  it('starts on the general sub-tab again each time it is mounted', async () => {
    const user = userEvent.setup();
    const first = renderSettings();
    await user.click(tab('Operation Log'));
    first.unmount();
    renderSettings();
    expect(tab('General').getAttribute('aria-selected')).toBe('true');
  });
});

describe('language', () => {
  it('switches the page at once and stores the choice; the automatic entry follows the system', async () => {
    const user = userEvent.setup();
    renderSettings();
    const picker = screen.getByRole('combobox', { name: 'Display Language' });
    expect([...picker.querySelectorAll('option')].map((o) => o.textContent)).toEqual([
      'Auto (System)',
      'English',
      '日本語',
      '简体中文',
      '繁體中文',
      '한국어',
    ]);
    expect((picker as HTMLSelectElement).value).toBe('en');
    await user.selectOptions(picker, 'ko');
    expect(localStorage.getItem('vorn-language')).toBe('ko');
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe(translations.ko.settings);
    expect(screen.getAllByRole('tab')[0].textContent).toBe(translations.ko.generalSettings);
    await user.selectOptions(picker, 'auto');
    expect((picker as HTMLSelectElement).value).toBe('auto');
    expect(localStorage.getItem('vorn-language')).toBe('auto');
  });
});

describe('API address', () => {
  const field = () => screen.getByRole('textbox', { name: 'API Server Address' }) as HTMLInputElement;

  it('starts with the address in use; typing alone saves nothing', async () => {
    const user = userEvent.setup();
    const view = renderSettings();
    expect(field().value).toBe(site.url);
    expect(field().placeholder).toBe(SITE_URL);
    await user.clear(field());
    await user.type(field(), 'http://127.0.0.1:9');
    view.unmount();
    expect(getApiBaseUrl()).toBe(site.url);
    expect(localStorage.getItem('apiBaseUrl')).toBe(site.url);
  });

  it('saving stores the address and loads page 1 of the list from it', async () => {
    const user = userOnFakeClock();
    const other = await startSite({ count: 5 });
    try {
      const { store } = renderSettings();
      await user.clear(field());
      await user.type(field(), other.url);
      await user.click(screen.getByRole('button', { name: 'Save Settings' }));
      expect(localStorage.getItem('apiBaseUrl')).toBe(other.url);
      expect(store().apiBaseUrl).toBe(other.url);
      expect(screen.getByRole('button', { name: '✓ Saved' })).toBeTruthy();
      await vi.waitFor(() => expect(store().servers).toHaveLength(5));
      expect(other.control.requests().map((r) => r.path)).toContainEqual(
        expect.stringMatching(/^\/api\/servers\?region=all&page=1&/),
      );
      act(() => vi.advanceTimersByTime(2000));
      expect(screen.getByRole('button', { name: 'Save Settings' })).toBeTruthy();
    } finally {
      await other.close();
    }
  });

  it.each([
    ['untrimmed', (url: string) => ` ${url} `],
    ['with a trailing slash', (url: string) => `${url}/`],
    ['empty', () => ''],
    ['without a scheme', () => 'localhost:8080'],
  ])('saves an address %s exactly as typed', async (_, typed) => {
    const user = userOnFakeClock();
    const { store } = renderSettings();
    const text = typed(site.url);
    await user.clear(field());
    if (text) await user.type(field(), text);
    await user.click(screen.getByRole('button', { name: 'Save Settings' }));
    expect(localStorage.getItem('apiBaseUrl')).toBe(text);
    expect(getApiBaseUrl()).toBe(text);
    expect(store().apiBaseUrl).toBe(text);
    expect(screen.getByRole('button', { name: '✓ Saved' })).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
    // The list request from the saved address ends, retries included, before the next test.
    await vi.waitFor(async () => {
      await act(() => vi.advanceTimersByTimeAsync(1000));
      expect(store().isLoading).toBe(false);
    });
  });
});

describe('operation log', () => {
  it('shows the entries oldest first, follows new ones and clears them', async () => {
    const user = userEvent.setup();
    const scrolled = vi.fn();
    HTMLElement.prototype.scrollTo = scrolled as never;
    renderSettings();
    await user.click(tab('Operation Log'));
    expect(screen.getByText('No log entries yet')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Clear Data: Operation Log' })).toBeNull();

    act(() => {
      appendLog('info', 'API', 'GET /api/servers?page=1');
      appendLog('warn', 'API', 'Retry 1/3 /api/stats');
      appendLog('error', 'Join', 'steam://connect/127.0.0.1:27015 → refused');
    });
    const rows = screen.getAllByTestId('log-row');
    expect(rows.map((r) => r.textContent)).toEqual([
      expect.stringMatching(/^\d\d:\d\d:\d\dINFOAPIGET \/api\/servers\?page=1$/),
      expect.stringMatching(/WARNAPIRetry 1\/3 \/api\/stats$/),
      expect.stringMatching(/ERRORJoinsteam:\/\/connect\/127\.0\.0\.1:27015 → refused$/),
    ]);
    expect(rows.map((r) => r.className.match(/bg-(\w+)-50/)?.[1])).toEqual(['blue', 'yellow', 'red']);
    expect(scrolled).toHaveBeenLastCalledWith({ top: expect.any(Number), behavior: 'smooth' });
    const calls = scrolled.mock.calls.length;
    act(() => appendLog('info', 'AutoJoin', 'check'));
    expect(scrolled.mock.calls.length).toBe(calls + 1);

    await user.click(screen.getByRole('button', { name: 'Clear Data: Operation Log' }));
    expect(screen.getByText('No log entries yet')).toBeTruthy();
    delete (HTMLElement.prototype as { scrollTo?: unknown }).scrollTo;
  });

  it('formats times of day with two digits each', () => {
    expect(formatLogTime(new Date(2025, 0, 2, 3, 4, 5).getTime())).toBe('03:04:05');
    expect(formatLogTime(new Date(2025, 0, 2, 23, 59, 59).getTime())).toBe('23:59:59');
  });
});

it('renders alone with its providers', () => {
  renderSettings({ ui: <SettingsPage /> });
  expect(screen.getAllByRole('tab')).toHaveLength(4);
});
