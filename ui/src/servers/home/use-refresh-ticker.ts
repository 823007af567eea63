// The list's automatic refresh, counted down once a second.
import { useEffect, useRef, useState } from 'react';

/**
 * Counts down from `interval` and calls the latest `reload` when it runs out. A new `generation`
 * (a manual refresh, a filter change) restarts the count at the next tick. While `loading` a
 * count that runs out starts again instead: a reload would overtake the running load, whose
 * failure would then never be shown.
 */
export function useRefreshTicker(interval: number, generation: number, reload: () => void, loading: boolean): number {
  const [countdown, setCountdown] = useState(interval);
  const latest = useRef({ generation, reload, loading });
  latest.current = { generation, reload, loading };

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
        if (!now.loading) now.reload();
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
