// The list's automatic refresh, counted down once a second.
import { useEffect, useRef, useState } from 'react';

export const DEFAULT_REFRESH_INTERVAL = 60;
export const REFRESH_INTERVAL_KEY = 'autoRefreshInterval';

/** Seconds between automatic refreshes; 0 or less turns them off. */
export function readRefreshInterval(): number {
  try {
    const stored = localStorage.getItem(REFRESH_INTERVAL_KEY);
    if (stored === null) return DEFAULT_REFRESH_INTERVAL;
    const value = parseInt(stored, 10);
    return Number.isNaN(value) ? DEFAULT_REFRESH_INTERVAL : value;
  } catch {
    return DEFAULT_REFRESH_INTERVAL;
  }
}

/**
 * Counts down from `interval` and calls the latest `reload` when it runs out. A new `generation`
 * (a manual refresh, a filter change) restarts the count at the next tick.
 */
export function useRefreshTicker(interval: number, generation: number, reload: () => void): number {
  const [countdown, setCountdown] = useState(interval);
  const latest = useRef({ generation, reload });
  latest.current = { generation, reload };

  useEffect(() => {
    if (interval <= 0) return;
    let seen = latest.current.generation;
    let left = interval;
    const timer = setInterval(() => {
      const now = latest.current;
      if (now.generation !== seen) {
        seen = now.generation;
        left = interval;
      } else if (left <= 1) {
        now.reload();
        left = interval;
      } else {
        left -= 1;
      }
      setCountdown(left);
    }, 1000);
    return () => clearInterval(timer);
  }, [interval]);

  return countdown;
}
