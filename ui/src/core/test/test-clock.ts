// Test helper: the page's time-outs on a clock the test moves, for the rest of the current test.
// Only setTimeout and clearTimeout are faked; intervals, Date and the I/O of loopback servers stay real.
import userEvent from '@testing-library/user-event';
import { onTestFinished, vi } from 'vitest';

function fakeTimeouts(shouldAdvanceTime: boolean) {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'], shouldAdvanceTime });
  onTestFinished(() => {
    vi.useRealTimers();
  });
}

/** The page's time-outs wait until the test advances the clock; real timers again when the test ends. */
export function useFakeTimeouts(): void {
  fakeTimeouts(false);
}

/**
 * A user for a test whose time-outs are fake but whose clock also runs on by itself: the user's
 * pauses between keys move the fake clock, and the test can still jump it. Real timers again when
 * the test ends.
 */
export function userOnFakeClock() {
  fakeTimeouts(true);
  return userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
}
