import { now, sleep } from '../startup/harness.mjs';

// When the screen counts as at rest between steps. The program's page keeps a few small spots
// moving for good (an online server's light pulses, the refresh countdown ticks), so a watched row
// counts as moved only where more of its pixels changed than such spots hold; a transition, a
// scroll or a hover over a control changes far more.
export const SPOT_PX = 32;

/** How many pixels differ between two reads of one row. */
export function changedPixels(a, b, bytesPerPixel) {
  let count = 0;
  for (let i = 0; i < a.length; i += bytesPerPixel) {
    for (let k = 0; k < bytesPerPixel; k++) {
      if (a[i + k] !== b[i + k]) {
        count++;
        break;
      }
    }
  }
  return count;
}

/** Whether the row moved between two reads by more than the spots that never rest. */
export const moved = (a, b, bytesPerPixel) => !a.equals(b) && changedPixels(a, b, bytesPerPixel) > SPOT_PX;

// Rows watched to tell that the screen has come to rest (a 1360×800 screen).
export const QUIET_ROWS = [60, 150, 250, 350, 450, 550, 650, 750];
export const QUIET_MS = 700;
export const QUIET_CAP_MS = 8000;


/**
 * Resolves once the watched rows of `fb` have not moved for QUIET_MS, or after QUIET_CAP_MS:
 * true when the screen came to rest, false when the wait gave up.
 */
export async function screenAtRest(fb) {
  let last = QUIET_ROWS.map((y) => fb.line(y));
  let since = now();
  const cap = now() + QUIET_CAP_MS;
  while (now() - since < QUIET_MS && now() < cap) {
    await sleep(5);
    const rows = QUIET_ROWS.map((y) => fb.line(y));
    if (rows.some((row, i) => moved(row, last[i], fb.bytesPerPixel))) since = now();
    last = rows;
  }
  return now() - since >= QUIET_MS;
}
