import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { en } from '../../core/i18n/en';
import { dismissToast, getToasts } from '../../core/toast/toast-queue';
import { failedQueryResult } from '../../servers';
import { installTestBridge, removeTestBridge, type RecordedCall } from '../../shell/test-bridge';
import { forgetCheckMemory } from '../logic/check-memory';
import { createDefaultRule, type MonitorRule } from '../logic/monitor-rule';
import { SETTINGS } from '../../core/settings/registry';
import { NOTIFY_KEY, RULES_KEY } from '../logic/monitor-storage';
import { monitorScheduler, useMonitoring } from './use-monitoring';

vi.mock('../../core/sound/notification-sound', () => ({ playNotificationSound: vi.fn() }));

const A = '127.0.0.1:27015';
const START = 1_700_000_000_000;

let calls: RecordedCall[];
let queryMs: number;
let map: string;
let queryStarts: number[];

function rule(changes: Partial<MonitorRule> = {}): MonitorRule {
  return { ...createDefaultRule(), id: 'r1', name: 'ZE', selectedServers: [A], mapPatterns: ['ze_*'], ...changes };
}

function bridge() {
  calls = installTestBridge((cmd, args) => {
    if (cmd !== 'query_server_a2s') return null;
    queryStarts.push(Date.now() - START);
    const info = {
      ...failedQueryResult(String(args.ip), String(args.port), ''),
      success: true,
      error: null,
      name: 'Srv',
      map_name: map,
      real_players: 5,
      max_players: 10,
    };
    return queryMs === 0 ? info : new Promise((resolve) => setTimeout(() => resolve(info), queryMs));
  });
}

function mount(rules: MonitorRule[]) {
  return renderHook(({ list }) => useMonitoring(list, en), { initialProps: { list: rules } });
}

const at = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(START);
  forgetCheckMemory();
  localStorage.clear();
  localStorage.setItem(NOTIFY_KEY, JSON.stringify({ notifyDesktop: false }));
  queryMs = 0;
  map = 'ze_one';
  queryStarts = [];
  bridge();
});

afterEach(() => {
  vi.useRealTimers();
  removeTestBridge();
  for (const toast of getToasts()) dismissToast(toast.id);
});

describe('scheduler', () => {
  it('checks 100 ms after switching on, then the interval after each check has ended', async () => {
    queryMs = 2000;
    const { result } = mount([rule()]);
    expect(result.current.enabled).toBe(false);
    act(() => result.current.toggleMonitoring());
    expect(localStorage.getItem(SETTINGS.monitorEnabled.key)).toBe('true');
    await at(99);
    expect(queryStarts).toEqual([]);
    await at(1);
    expect(queryStarts).toEqual([100]);
    expect(result.current.countdown).toBe(0);
    await at(2000);
    expect(result.current.status.checkCount).toBe(1);
    expect(result.current.countdown).toBe(30);
    await at(1000);
    expect(result.current.countdown).toBe(29);
    await at(28_999);
    expect(queryStarts).toEqual([100]);
    await at(1);
    expect(queryStarts).toEqual([100, 32_100]);
    await at(2000 + 30_000);
    expect(queryStarts).toEqual([100, 32_100, 64_100]);
  });

  it('counts down to 0 and stops there while a slow check runs', async () => {
    queryMs = 0;
    const { result } = mount([rule()]);
    act(() => result.current.toggleMonitoring());
    await at(100);
    expect(result.current.countdown).toBe(30);
    queryMs = 60_000;
    await at(30_000);
    expect(queryStarts).toHaveLength(2);
    expect(result.current.countdown).toBe(0);
    await at(5000);
    expect(result.current.countdown).toBe(0);
  });

  it('starts at mount when it was left on with an active rule', async () => {
    localStorage.setItem(SETTINGS.monitorEnabled.key, 'true');
    localStorage.setItem(RULES_KEY, JSON.stringify([rule()]));
    const { result } = mount([rule()]);
    expect(result.current.enabled).toBe(true);
    await at(100);
    expect(queryStarts).toEqual([100]);
  });

  it.each([
    ['no stored rules', []],
    ['only a disabled rule', [rule({ enabled: false })]],
    ['only a rule without patterns', [rule({ mapPatterns: [] })]],
  ])('a stored "true" with %s starts off and is written back as "false"', async (_, stored) => {
    localStorage.setItem(SETTINGS.monitorEnabled.key, 'true');
    localStorage.setItem(RULES_KEY, JSON.stringify(stored));
    const { result } = mount(stored);
    expect(result.current.enabled).toBe(false);
    expect(localStorage.getItem(SETTINGS.monitorEnabled.key)).toBe('false');
    await at(1000);
    expect(queryStarts).toEqual([]);
  });

  it('switching off during a check lets it finish and show its results, and schedules nothing more', async () => {
    queryMs = 3000;
    const { result } = mount([rule()]);
    act(() => result.current.toggleMonitoring());
    await at(1000);
    act(() => result.current.toggleMonitoring());
    expect(result.current.countdown).toBe(0);
    await at(3000);
    expect(result.current.status.checkCount).toBe(1);
    expect(result.current.currentMatches).toHaveLength(1);
    await at(120_000);
    expect(queryStarts).toEqual([100]);
    expect(localStorage.getItem(SETTINGS.monitorEnabled.key)).toBe('false');
  });

  it('a restart while on checks again about 200 ms later', async () => {
    const { result } = mount([rule()]);
    act(() => result.current.toggleMonitoring());
    await at(100);
    const restartAt = Date.now() - START;
    act(() => result.current.confirmMonitorPrompt());
    expect(result.current.enabled).toBe(false);
    await at(100);
    expect(result.current.enabled).toBe(true);
    await at(99);
    expect(queryStarts).toEqual([100]);
    await at(1);
    expect(queryStarts).toEqual([100, restartAt + 200]);
  });

  it('the prompt while off switches on, with the first check 100 ms later', async () => {
    const { result } = mount([rule()]);
    act(() => result.current.confirmMonitorPrompt());
    await at(100);
    expect(queryStarts).toEqual([100]);
  });

  it('a new interval while on starts over: a check 100 ms later, then the new interval', async () => {
    const { result } = mount([rule()]);
    act(() => result.current.toggleMonitoring());
    await at(5000);
    act(() => result.current.changeMonitorInterval(60));
    expect(localStorage.getItem(SETTINGS.monitorInterval.key)).toBe('60');
    await at(100);
    expect(queryStarts).toEqual([100, 5100]);
    await at(59_999);
    expect(queryStarts).toHaveLength(2);
    await at(1);
    expect(queryStarts).toEqual([100, 5100, 65_100]);
  });

  it('a stored interval beyond the timer range does not fire at once', async () => {
    localStorage.setItem(SETTINGS.monitorInterval.key, '99999999999');
    const { result } = mount([rule()]);
    act(() => result.current.toggleMonitoring());
    await at(100);
    await at(600_000);
    expect(queryStarts).toEqual([100]);
  });

  it('rules switched off after the set-up still give counted, empty checks', async () => {
    const { result, rerender } = mount([rule()]);
    act(() => result.current.toggleMonitoring());
    rerender({ list: [rule({ enabled: false })] });
    await at(100);
    expect(queryStarts).toEqual([]);
    expect(result.current.status.checkCount).toBe(1);
    expect(result.current.enabled).toBe(true);
  });

  it('a restart that found no enabled rule checks again once a rule is switched back on', async () => {
    const { result, rerender } = mount([rule()]);
    act(() => result.current.toggleMonitoring());
    await at(100);
    expect(queryStarts).toEqual([100]);
    rerender({ list: [rule({ enabled: false })] });
    act(() => result.current.confirmMonitorPrompt());
    await at(5000);
    expect(result.current.enabled).toBe(true);
    expect(queryStarts).toEqual([100]);
    rerender({ list: [rule({ enabled: false }), rule({ id: 'r2', enabled: false })] });
    await at(1000);
    expect(queryStarts).toEqual([100]);
    rerender({ list: [rule()] });
    await at(99);
    expect(queryStarts).toEqual([100]);
    await at(1);
    expect(queryStarts).toEqual([100, 6200]);
    // Further rule edits do not restart the cycle.
    rerender({ list: [rule({ name: 'renamed' })] });
    await at(1000);
    expect(queryStarts).toEqual([100, 6200]);
    await at(29_000);
    expect(queryStarts).toEqual([100, 6200, 36_200]);
  });

  it('an empty rule list does not count as a check', async () => {
    const { result, rerender } = mount([rule()]);
    act(() => result.current.toggleMonitoring());
    rerender({ list: [] });
    await at(100);
    expect(result.current.status.checkCount).toBe(0);
  });
});

describe('monitorScheduler', () => {
  it('goes on after a check that throws, and a cancel leaves a running check unfollowed', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const starts: number[] = [];
    let finish: (() => void) | null = null;
    const runCheck = vi.fn(() => {
      starts.push(Date.now() - START);
      if (starts.length === 1) return Promise.reject(new Error('broken'));
      return new Promise<boolean>((resolve) => {
        finish = () => resolve(false);
      });
    });
    const countdowns: number[] = [];
    const cancel = monitorScheduler(30, runCheck, (s) => countdowns.push(s));
    await vi.advanceTimersByTimeAsync(100);
    expect(console.error).toHaveBeenCalledWith('[Monitor] Check failed:', 'broken');
    await vi.advanceTimersByTimeAsync(30_000);
    expect(starts).toEqual([100, 30_100]);
    cancel();
    finish!();
    await vi.advanceTimersByTimeAsync(120_000);
    expect(starts).toEqual([100, 30_100]);
    expect(countdowns.slice(0, 4)).toEqual([0, 30, 29, 28]);
  });
});

describe('status', () => {
  it('keeps the newest 30 alerts first and the last check time', async () => {
    localStorage.setItem(SETTINGS.monitorInterval.key, '120');
    const rules = Array.from({ length: 12 }, (_, i) => rule({ id: `r${i}`, name: `R${i}` }));
    const { result } = mount(rules);
    act(() => result.current.toggleMonitoring());
    await at(100);
    expect(result.current.status.matchedServers.map((m) => m.matchedRule)).toEqual(rules.map((r) => r.name));
    expect(result.current.currentMatches.map((m) => m.matchedRule)).toEqual(rules.map((r) => r.name).reverse());
    expect(result.current.status.lastCheckTime).toBe(new Date(START + 100).toISOString());
    for (const next of ['ze_two', 'ze_three']) {
      map = next;
      await at(120_000);
    }
    const recent = result.current.status.matchedServers;
    expect(recent).toHaveLength(30);
    expect(recent.slice(0, 12).every((m) => m.mapName === 'ze_three')).toBe(true);
    expect(recent.slice(24).every((m) => m.mapName === 'ze_one')).toBe(true);
    expect(result.current.status.checkCount).toBe(3);
  });
});

describe('auto-join', () => {
  it('switches monitoring off, saves the flag and tells the user', async () => {
    const { result } = mount([rule({ autoJoin: true })]);
    act(() => result.current.toggleMonitoring());
    await at(100);
    // The opener's module loads for real, outside the fake clock.
    await vi.waitFor(async () => {
      await at(1);
      expect(result.current.enabled).toBe(false);
    });
    expect(result.current.countdown).toBe(0);
    expect(localStorage.getItem(SETTINGS.monitorEnabled.key)).toBe('false');
    expect(calls.filter((c) => c.cmd === 'plugin:opener|open_url')).toHaveLength(1);
    expect(getToasts().map((t) => [t.title, t.body, t.type, t.duration])).toEqual([
      ['▶ Auto-Join Server', 'Srv — ze_one', 'info', 8000],
    ]);
    await at(120_000);
    expect(queryStarts).toEqual([100]);
  });
});
