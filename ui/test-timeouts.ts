// Time-outs of the page's tests, in one place so a busy machine can stretch them all alike:
// VORN_TEST_TIMEOUT_FACTOR=3 gives every wait three times as long, without hiding a real hang.

function readFactor(text: string | undefined): number {
  const factor = Number(text);
  return Number.isFinite(factor) && factor > 0 ? factor : 1;
}

export const TIMEOUT_FACTOR = readFactor(process.env.VORN_TEST_TIMEOUT_FACTOR);

/** `ms` stretched by the runner's factor. */
export function scaled(ms: number): number {
  return Math.round(ms * TIMEOUT_FACTOR);
}

/**
 * How long a test file's loopback servers live if the file never closes them: a backstop only, so
 * long that no file on a busy machine outlives its servers.
 */
export const SERVER_LIFETIME_MS = scaled(600_000);
