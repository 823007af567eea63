// Dotted version numbers, compared part by part as whole numbers.

// The leading digits of a part, without leading zeros; "" stands for 0.
function partValue(part: string): string {
  const digits = /^\d+/.exec(part)?.[0] ?? '';
  return digits.replace(/^0+/, '');
}

// Digit texts compared by length, then by digit, so no part is too large to compare exactly.
function compareDigits(a: string, b: string): number {
  if (a.length !== b.length) return a.length > b.length ? 1 : -1;
  return a === b ? 0 : a > b ? 1 : -1;
}

/** 1 when `a` is newer than `b`, -1 when older, 0 when equal ("1.8" equals "1.8.0"; "0-beta" counts as 0). */
export function compareVersions(a: string, b: string): number {
  const left = a.split('.');
  const right = b.split('.');
  const length = Math.max(left.length, right.length);
  for (let i = 0; i < length; i += 1) {
    const order = compareDigits(partValue(left[i] ?? ''), partValue(right[i] ?? ''));
    if (order !== 0) return order;
  }
  return 0;
}
