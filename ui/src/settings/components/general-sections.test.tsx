import { act, cleanup, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadHttp } from '../../shell/services';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import type { ServerInfo } from '../../servers';
import { startUpdateHost, useShellHttp, type SampleUpdate } from '../../update/testing';
import { userOnFakeClock } from '../../core/test/test-clock';
import { CHECK_STATUS_MS } from './update-section';
import { keepFetchOnLoopback, renderSettings } from '../test-providers';

vi.mock('../../shell/services', () => ({ loadHttp: vi.fn(), loadOpener: vi.fn() }));

beforeEach(() => {
  localStorage.clear();
  keepFetchOnLoopback();
  for (const level of ['log', 'info', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  removeTestBridge();
  vi.mocked(loadHttp).mockReset();
  vi.unstubAllGlobals();
});

describe('auto refresh interval', () => {
  const picker = () => screen.getByRole('combobox', { name: 'Refresh Interval' }) as HTMLSelectElement;
  const custom = () => screen.queryByRole('textbox', { name: 'Custom (seconds)' }) as HTMLInputElement | null;
  const stored = () => localStorage.getItem('autoRefreshInterval');
  const note = () => screen.queryByTestId('refresh-note')?.textContent ?? null;

  it.each([
    [null, '60', '60', false],
    ['', '60', '60', false],
    ['abc', '60', '60', false],
    ['120', '120', '120', false],
    ['0', '0', '0', false],
    ['45', 'custom', '45', true],
    ['5', 'custom', '5', true],
  ])('a stored %j opens as %s, stores %s at once', (value, shown, written, withField) => {
    if (value !== null) localStorage.setItem('autoRefreshInterval', value);
    renderSettings();
    expect(picker().value).toBe(shown);
    expect(stored()).toBe(written);
    expect(custom() !== null).toBe(withField);
    if (withField) expect(custom()!.value).toBe(written);
  });

  it('lists its choices in order and stores a choice without the save button', async () => {
    const user = userEvent.setup();
    renderSettings();
    expect([...picker().options].map((o) => o.textContent)).toEqual([
      'Off',
      '30 seconds',
      '1 minute',
      '2 minutes',
      '5 minutes',
      '10 minutes',
      'Custom',
    ]);
    expect(note()).toBe('Auto refresh enabled, refreshing every 1 minute');
    await user.selectOptions(picker(), '120');
    expect(stored()).toBe('120');
    expect(note()).toBe('Auto refresh enabled, refreshing every 2 minutes');
    expect(screen.getByText('How often the server list refreshes by itself')).toBeTruthy();
    await user.selectOptions(picker(), '0');
    expect(stored()).toBe('0');
    expect(note()).toBeNull();
  });

  it('custom starts from the interval, or from 60 when off', async () => {
    const user = userEvent.setup();
    renderSettings();
    await user.selectOptions(picker(), '300');
    await user.selectOptions(picker(), 'custom');
    expect(custom()!.value).toBe('300');
    expect(note()).toBe('Auto refresh enabled, refreshing every 300 seconds');
    expect(screen.getByText('Enter an integer, minimum 10 seconds')).toBeTruthy();
    await user.selectOptions(picker(), '0');
    expect(custom()).toBeNull();
    await user.selectOptions(picker(), 'custom');
    expect(custom()!.value).toBe('60');
    expect(stored()).toBe('60');
  });

  it('takes typed digits of 10 and more at once, refuses letters and lifts a short value to 10 on leaving', async () => {
    const user = userEvent.setup();
    renderSettings();
    await user.selectOptions(picker(), 'custom');
    const field = custom()!;
    await user.clear(field);
    await user.type(field, '5');
    expect(field.value).toBe('5');
    expect(stored()).toBe('60');
    await user.type(field, 'x-.e');
    expect(field.value).toBe('5');
    await user.tab();
    expect(field.value).toBe('10');
    expect(stored()).toBe('10');

    await user.clear(field);
    await user.type(field, '95');
    expect(stored()).toBe('95');
    await user.tab();
    expect(field.value).toBe('95');
    await user.clear(field);
    await user.tab();
    expect(field.value).toBe('10');
    expect(stored()).toBe('10');
  });
});

describe('update check', () => {
  let host: SampleUpdate;
  beforeAll(async () => {
    host = await startUpdateHost();
  });
  afterAll(() => host.close());
  beforeEach(() => {
    host.control.reset();
    useShellHttp(host);
  });

  const button = () => screen.getByRole('button', { name: /Check for Updates|Checking\.\.\./ }) as HTMLButtonElement;

  it('shows the running version and the client agent', () => {
    renderSettings();
    expect(screen.getByText('Current Version: v1.8.0')).toBeTruthy();
    expect(screen.getByText(/^UA: Tamel-Desktop-HTTP\/1\.8\.0 \(\+.+\)$/)).toBeTruthy();
  });

  it.each([
    ['same', '✓ You are using the latest version'],
    ['status', '✗ Update check failed'],
    ['bad-json', '✗ Update check failed'],
  ] as const)('a %s answer shows %s for 3 s', async (mode, text) => {
    const user = userOnFakeClock();
    host.control.set({ mode, delayMs: 200 });
    renderSettings();
    await user.click(button());
    expect(button().disabled).toBe(true);
    expect(button().textContent).toBe('Checking...');
    expect(await screen.findByRole('status')).toHaveProperty('textContent', text);
    expect(button().disabled).toBe(false);
    act(() => vi.advanceTimersByTime(CHECK_STATUS_MS - 100));
    expect(screen.getByRole('status').textContent).toBe(text);
    act(() => vi.advanceTimersByTime(200));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('a newer version opens the dialog, also for a skipped one, with no status line', async () => {
    const user = userEvent.setup();
    localStorage.setItem('tamel-dismissed-update-version', '1.9.0');
    renderSettings();
    await user.click(button());
    expect(await screen.findByRole('dialog', { name: 'Update Available' })).toBeTruthy();
    expect(screen.queryByRole('status')).toBeNull();
    expect(button().textContent).toBe('Check for Updates');
  });
});

describe('live server query test', () => {
  const field = () => screen.getByRole('textbox', { name: 'Live Server Query Test' }) as HTMLInputElement;
  const run = () => screen.getByRole('button', { name: /^(Query|Querying\.\.\.)$/ }) as HTMLButtonElement;

  const reply = (changes: Partial<ServerInfo> = {}): ServerInfo => ({
    success: true,
    error: null,
    ip: '127.0.0.1',
    port: '27015',
    name: 'Loopback Dust',
    map_name: 'de_dust2',
    game: 'Counter-Strike 2',
    players: 5,
    max_players: 16,
    bots: 2,
    real_players: 3,
    server_type: 'dedicated',
    environment: 'linux',
    password: false,
    vac: true,
    version: '1.40.8.1',
    ...changes,
  });

  it.each(['1.2.3.4', '1.2.3.4:70000', 'host:0', 'a:b:c', ''])('keeps the button off for %j', async (text) => {
    const user = userEvent.setup();
    const calls = installTestBridge(() => reply());
    renderSettings();
    if (text) await user.type(field(), `${text}{Enter}`);
    expect(run().disabled).toBe(true);
    expect(calls).toEqual([]);
  });

  it("shows the reply's fields", async () => {
    const user = userEvent.setup();
    const calls = installTestBridge(() => reply());
    renderSettings();
    expect(field().placeholder).toMatch(/^IP or domain, e\.g\. 1\.2\.3\.4:27015 \/ /);
    await user.type(field(), ' 127.0.0.1:27015 ');
    await user.click(run());
    const box = await screen.findByTestId('a2s-result');
    expect(calls).toEqual([{ cmd: 'query_server_a2s', args: { ip: '127.0.0.1', port: '27015' } }]);
    const facts = [...box.querySelectorAll('dt')].map((dt) => [dt.textContent, dt.nextElementSibling?.textContent]);
    expect(facts).toEqual([
      ['Server Name', 'Loopback Dust'],
      ['Map', 'de_dust2'],
      ['Players', '3/16 (2 bots)'],
      ['Game', 'Counter-Strike 2'],
      ['Server Type', 'dedicated'],
      ['Environment', 'linux'],
      ['VAC', 'Yes'],
      ['Password', 'No'],
      ['Version', '1.40.8.1'],
    ]);
    expect(box.textContent).toContain('Query Result');
  });

  it.each([
    [
      "the query's error",
      () => reply({ success: false, error: 'Timed out waiting for the server' }),
      'Timed out waiting for the server',
    ],
    ['a fixed text for an empty error', () => reply({ success: false, error: '' }), 'Query failed'],
    [
      "the rejection's text",
      () => {
        throw 'Query task failed: worker gone';
      },
      'Query task failed: worker gone',
    ],
  ])('a failure shows %s; Enter runs the test', async (_, answer, text) => {
    const user = userEvent.setup();
    installTestBridge(answer);
    renderSettings();
    await user.type(field(), 'localhost:27015{Enter}');
    expect((await screen.findByRole('alert')).textContent).toBe(text);
    expect(screen.queryByTestId('a2s-result')).toBeNull();
  });

  it('is busy while the query runs and clears the previous result', async () => {
    const user = userEvent.setup();
    let finish: (info: ServerInfo) => void = () => {};
    installTestBridge(
      () =>
        new Promise<ServerInfo>((resolve) => {
          finish = resolve;
        }),
    );
    renderSettings();
    await user.type(field(), '127.0.0.1:27015{Enter}');
    expect(run().textContent).toBe('Querying...');
    expect(run().disabled).toBe(true);
    await act(async () => finish(reply({ password: true, vac: false })));
    expect(screen.getByTestId('a2s-result').textContent).toContain('PasswordYes');
    await user.click(run());
    expect(screen.queryByTestId('a2s-result')).toBeNull();
    await act(async () => finish(reply()));
  });

  it('outside the desktop program names the missing shell', async () => {
    const user = userEvent.setup();
    renderSettings();
    await user.type(field(), '127.0.0.1:27015{Enter}');
    expect((await screen.findByRole('alert')).textContent).toMatch(/desktop shell runtime not available/);
  });
});

describe('notification sound', () => {
  let played: number[][] = [];
  class FakeAudioContext {
    currentTime = 0;
    destination = {};
    tones: number[] = [];
    constructor() {
      played.push(this.tones);
    }
    createOscillator() {
      const tones = this.tones;
      return {
        frequency: { setValueAtTime: (v: number) => tones.push(v), exponentialRampToValueAtTime() {} },
        connect() {},
        start() {},
        stop() {},
      };
    }
    createGain() {
      return { gain: { setValueAtTime() {}, exponentialRampToValueAtTime() {} }, connect() {} };
    }
    close() {
      return Promise.resolve();
    }
  }
  beforeEach(() => {
    played = [];
    vi.stubGlobal('AudioContext', FakeAudioContext);
  });

  it('a style click stores it and plays it once; turning sounds off hides the styles', async () => {
    const user = userEvent.setup();
    renderSettings();
    expect(screen.getByRole('button', { name: 'Bubble' }).getAttribute('aria-pressed')).toBe('true');
    await user.click(screen.getByRole('button', { name: 'Bell' }));
    expect(localStorage.getItem('notificationSound')).toBe('bell');
    expect(played).toEqual([[830, 1660, 2490]]);
    expect(screen.getByRole('button', { name: 'Bell' }).getAttribute('aria-pressed')).toBe('true');

    const toggle = screen.getByRole('switch', { name: 'Play Sound' });
    expect(toggle.getAttribute('aria-checked')).toBe('true');
    await user.click(toggle);
    expect(localStorage.getItem('notificationSoundEnabled')).toBe('false');
    expect(screen.queryByRole('button', { name: 'Bell' })).toBeNull();
    await user.click(toggle);
    expect(localStorage.getItem('notificationSoundEnabled')).toBe('true');
  });

  it('a stored "none" is offered as no choice, and a click still previews', async () => {
    const user = userEvent.setup();
    localStorage.setItem('notificationSound', 'none');
    renderSettings();
    for (const name of ['Chime', 'Bubble', 'Bell']) {
      expect(screen.getByRole('button', { name }).getAttribute('aria-pressed')).toBe('false');
    }
    await user.click(screen.getByRole('button', { name: 'Chime' }));
    expect(played).toEqual([[523.25, 659.25]]);
  });
});

describe('Steam client', () => {
  it("stores a choice, tells the header, and follows the header's changes", async () => {
    const user = userEvent.setup();
    const heard: Array<[string | null, string | null]> = [];
    const listen = (e: StorageEvent) => heard.push([e.key, e.newValue]);
    window.addEventListener('storage', listen);
    try {
      renderSettings();
      expect(screen.getByRole('button', { name: 'Steam' }).getAttribute('aria-pressed')).toBe('true');
      await user.click(screen.getByRole('button', { name: 'Steam China' }));
      expect(localStorage.getItem('steamClient')).toBe('steamchina');
      expect(heard).toEqual([['steamClient', 'steamchina']]);
      expect(screen.getByText('⚠️ Only enable this if you use the Steam China client')).toBeTruthy();
      act(() => {
        window.dispatchEvent(new StorageEvent('storage', { key: 'steamClient', newValue: 'steam' }));
      });
      expect(screen.getByRole('button', { name: 'Steam' }).getAttribute('aria-pressed')).toBe('true');
      expect(screen.queryByText('⚠️ Only enable this if you use the Steam China client')).toBeNull();
      act(() => {
        window.dispatchEvent(new StorageEvent('storage', { key: 'steamClient', newValue: 'epic' }));
      });
      expect(screen.getByRole('button', { name: 'Steam' }).getAttribute('aria-pressed')).toBe('true');
    } finally {
      window.removeEventListener('storage', listen);
    }
  });
});
