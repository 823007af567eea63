import { describe, expect, it } from 'vitest';
import { compareVersions } from './compare-versions';

describe('compareVersions', () => {
  it.each([
    ['1.8.0', '1.8.0', 0],
    ['1.8.1', '1.8.0', 1],
    ['1.10.0', '1.8.0', 1],
    ['1.9.0', '1.10.0', -1],
    ['1.8', '1.8.0', 0],
    ['1.8.0.0', '1.8', 0],
    ['1.8.0.1', '1.8', 1],
    ['2', '1.99.99', 1],
    ['0-beta', '0', 0],
    ['1.0-beta.1', '1.0.1', 0],
    ['1.9.0-rc1', '1.9.0', 0],
    ['v2.0.0', '1.0.0', -1],
    ['', '0.0', 0],
    ['1.08', '1.8', 0],
    ['1.-5', '1.0', 0],
    ['99999999999999999999.1', '99999999999999999999.0', 1],
    ['1.00000000000000000000000000000001', '1.1', 0],
  ])('%s against %s gives %i', (a, b, expected) => {
    expect(compareVersions(a, b)).toBe(expected);
    expect(compareVersions(b, a)).toBe(expected === 0 ? 0 : -expected);
  });
});
