import { describe, expect, it, vi } from 'vitest';
import {
  MAX_LOG_ENTRIES,
  appendLog,
  clearLog,
  getLogEntries,
  logError,
  logInfo,
  logWarn,
  subscribeLog,
} from './operation-log';

describe('operation log', () => {
  it('keeps the newest 20 entries, oldest first', () => {
    clearLog();
    for (let i = 1; i <= MAX_LOG_ENTRIES + 1; i++) logInfo('API', `m${i}`);
    const list = getLogEntries();
    expect(list).toHaveLength(20);
    expect(list[0].message).toBe('m2');
    expect(list[19].message).toBe('m21');
    expect(list[19].id - list[0].id).toBe(19);
  });

  it('tells every listener even when one throws, and the write itself never fails', () => {
    const failure = new Error('listener broke');
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => {});
    const second = vi.fn();
    const stopFirst = subscribeLog(() => {
      throw failure;
    });
    const stopSecond = subscribeLog(second);
    try {
      expect(() => logInfo('API', 'GET /api/stats')).not.toThrow();
      expect(() => clearLog()).not.toThrow();
      expect(second).toHaveBeenCalledTimes(2);
      expect(quiet).toHaveBeenCalledWith('[Log] A log listener failed:', failure);
    } finally {
      stopFirst();
      stopSecond();
      quiet.mockRestore();
    }
  });

  it('continues ids after clearing', () => {
    logInfo('API', 'before');
    const last = getLogEntries().at(-1)!.id;
    clearLog();
    expect(getLogEntries()).toEqual([]);
    logWarn('Join', 'after');
    expect(getLogEntries()[0]).toMatchObject({ id: last + 1, level: 'warn', tag: 'Join', message: 'after' });
  });

  it('replaces the list instead of changing a snapshot', () => {
    clearLog();
    logError('API', 'one');
    const snapshot = getLogEntries();
    appendLog('info', 'AutoJoin', 'two');
    expect(snapshot).toHaveLength(1);
    expect(getLogEntries()).not.toBe(snapshot);
    expect(getLogEntries()[0].level).toBe('error');
  });

  it('calls subscribers synchronously until they unsubscribe', () => {
    const listener = vi.fn();
    const unsubscribe = subscribeLog(listener);
    logInfo('API', 'x');
    expect(listener).toHaveBeenCalledTimes(1);
    clearLog();
    expect(listener).toHaveBeenCalledTimes(2);
    unsubscribe();
    logInfo('API', 'y');
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it('stamps entries with the current time', () => {
    vi.useFakeTimers({ now: 1_700_000_000_000 });
    try {
      logInfo('API', 'timed');
      expect(getLogEntries().at(-1)!.timestamp).toBe(1_700_000_000_000);
    } finally {
      vi.useRealTimers();
    }
  });
});
