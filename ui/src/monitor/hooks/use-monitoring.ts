// Monitoring on and off, and the scheduler: the first check shortly after switching on, each
// further one the interval after the previous check has ended, so checks never overlap.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { Translations } from '../../core/i18n/en';
import { SETTINGS } from '../../core/settings/registry';
import { useSetting } from '../../core/settings/use-setting';
import { showToast } from '../../core/toast/toast-queue';
import { runMonitorCheck } from '../logic/monitor-check';
import type { MonitorMatch } from '../logic/monitor-match';
import { isActiveRule, type MonitorRule } from '../logic/monitor-rule';
import { loadMonitorEnabled, loadMonitorRules, saveMonitorEnabled } from '../logic/monitor-storage';

export const FIRST_CHECK_DELAY_MS = 100;
export const RESTART_DELAY_MS = 100;
export const MAX_RECENT_MATCHES = 30;
// Timers take 32-bit delays; a longer stored interval would otherwise fire at once, again and again.
const LONGEST_TIMER_MS = 2_147_483_647;

export interface MonitorStatus {
  lastCheckTime: string | null;
  checkCount: number;
  lastError: string | null;
  /** Alerted matches, newest check first. */
  matchedServers: MonitorMatch[];
}

const INITIAL_STATUS: MonitorStatus = { lastCheckTime: null, checkCount: 0, lastError: null, matchedServers: [] };

export interface Monitoring {
  enabled: boolean;
  interval: number;
  /** Seconds to the next check while waiting; 0 while checking or off. */
  countdown: number;
  status: MonitorStatus;
  /** Every match of the last check, last found first. */
  currentMatches: MonitorMatch[];
  toggleMonitoring(): void;
  /** Switches on, or, while on, off and on again. */
  confirmMonitorPrompt(): void;
  changeMonitorInterval(seconds: number): void;
}

/**
 * One set-up of the scheduler: the first check after FIRST_CHECK_DELAY_MS, each further one
 * `interval` seconds after the previous has ended, with a countdown in between. `runCheck`
 * answers true when monitoring must end (a server was joined). The answer cancels the set-up:
 * a check still running then ends without scheduling another.
 */
export function monitorScheduler(
  interval: number,
  runCheck: () => Promise<boolean>,
  setCountdown: (seconds: number) => void,
): () => void {
  let current = true;
  let next: ReturnType<typeof setTimeout> | undefined;
  let tick: ReturnType<typeof setInterval> | undefined;

  const check = async () => {
    clearInterval(tick);
    setCountdown(0);
    let stop = false;
    try {
      stop = await runCheck();
    } catch (error) {
      console.error('[Monitor] Check failed:', error instanceof Error ? error.message : String(error));
    }
    if (!current || stop) return;
    let remaining = interval;
    setCountdown(remaining);
    tick = setInterval(() => {
      remaining = remaining <= 1 ? 0 : remaining - 1;
      setCountdown(remaining);
      if (remaining === 0) clearInterval(tick);
    }, 1000);
    next = setTimeout(() => void check(), Math.min(interval * 1000, LONGEST_TIMER_MS));
  };

  next = setTimeout(() => void check(), FIRST_CHECK_DELAY_MS);
  return () => {
    current = false;
    clearTimeout(next);
    clearInterval(tick);
  };
}

function startsEnabled(): boolean {
  return loadMonitorEnabled() && loadMonitorRules().some(isActiveRule);
}

export function useMonitoring(rules: MonitorRule[], t: Translations): Monitoring {
  const [enabled, setEnabled] = useState(startsEnabled);
  // The setter stores at least the lowest interval and shows what it stored.
  const [interval, changeMonitorInterval] = useSetting(SETTINGS.monitorInterval);
  const [countdown, setCountdown] = useState(0);
  const [status, setStatus] = useState<MonitorStatus>(INITIAL_STATUS);
  const [currentMatches, setCurrentMatches] = useState<MonitorMatch[]>([]);
  const latest = useRef({ rules, t, enabled });
  useLayoutEffect(() => {
    latest.current = { rules, t, enabled };
  });
  const restartTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => {
    saveMonitorEnabled(enabled);
  }, [enabled]);

  useEffect(() => () => clearTimeout(restartTimer.current), []);

  /** Answers whether a server was joined, which ends monitoring. */
  const runScheduledCheck = useCallback(async (): Promise<boolean> => {
    const list = latest.current.rules;
    if (list.length === 0) return false;
    const result = await runMonitorCheck(list);
    setCurrentMatches([...result.currentMatches].reverse());
    setStatus((previous) => ({
      lastCheckTime: new Date().toISOString(),
      checkCount: previous.checkCount + 1,
      lastError: result.error,
      matchedServers:
        result.matched.length > 0
          ? [...result.matched, ...previous.matchedServers].slice(0, MAX_RECENT_MATCHES)
          : previous.matchedServers,
    }));
    const joined = result.autoJoined;
    if (!joined) return false;
    setEnabled(false);
    setCountdown(0);
    showToast(`▶ ${latest.current.t.monitorAutoJoin}`, `${joined.serverName} — ${joined.mapName}`, 'info', 8000);
    return true;
  }, []);

  // A set-up that found no enabled rule schedules nothing; enabling a rule later wakes it, or
  // the page would read "on" with no check ever following.
  const [wake, setWake] = useState(0);
  const idle = useRef(false);
  const anyEnabled = rules.some((r) => r.enabled);

  useEffect(() => {
    setCountdown(0);
    idle.current = false;
    if (!enabled) return undefined;
    if (!latest.current.rules.some((r) => r.enabled)) {
      idle.current = true;
      return undefined;
    }
    return monitorScheduler(interval, runScheduledCheck, setCountdown);
  }, [enabled, interval, runScheduledCheck, wake]);

  useEffect(() => {
    if (anyEnabled && idle.current) setWake((n) => n + 1);
  }, [anyEnabled]);

  const toggleMonitoring = useCallback(() => {
    clearTimeout(restartTimer.current);
    setEnabled((on) => !on);
  }, []);

  const confirmMonitorPrompt = useCallback(() => {
    clearTimeout(restartTimer.current);
    if (!latest.current.enabled) {
      setEnabled(true);
      return;
    }
    setEnabled(false);
    restartTimer.current = setTimeout(() => setEnabled(true), RESTART_DELAY_MS);
  }, []);

  return {
    enabled,
    interval,
    countdown: enabled ? countdown : 0,
    status,
    currentMatches,
    toggleMonitoring,
    confirmMonitorPrompt,
    changeMonitorInterval,
  };
}
