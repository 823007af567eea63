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
