// The favourites' automatic refresh: counted down each second while the account is signed in.
import { useEffect, useRef, useState } from 'react';

/**
 * Counts down from `interval` and calls the latest `reload` when it runs out. A new `generation`
 * restarts the count at the next tick. Signing out stops the count; signing in again goes on
 * from where it stood.
 */
export function useCloudCountdown(active: boolean, interval: number, generation: number, reload: () => void): number {
  const [remaining, setRemaining] = useState(interval);
  const left = useRef(interval);
  const seenGeneration = useRef(generation);
  const latest = useRef({ generation, reload });
  latest.current = { generation, reload };

  useEffect(() => {
    if (!active || interval <= 0) return;
    const timer = setInterval(() => {
      const now = latest.current;
      if (now.generation !== seenGeneration.current) {
        seenGeneration.current = now.generation;
        left.current = interval;
      } else if (left.current <= 1) {
        now.reload();
        left.current = interval;
      } else {
        left.current -= 1;
      }
      setRemaining(left.current);
    }, 1000);
    return () => clearInterval(timer);
  }, [active, interval]);

  return remaining;
}
