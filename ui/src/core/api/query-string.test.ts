import { describe, expect, it } from 'vitest';
import { buildQueryString } from './query-string';

describe('buildQueryString', () => {
  it.each([
    [{ region: 'all', page: 2, per_page: 20, game: undefined }, '?region=all&page=2&per_page=20'],
    [{ q: 'dust 2', region: 'cn' }, '?q=dust%202&region=cn'],
    [{}, ''],
    [{ a: undefined }, ''],
    [{ a: null }, '?a=null'],
    [{ 'k&y': 'v=1/#?' }, '?k%26y=v%3D1%2F%23%3F'],
    [{ zero: 0, no: false, empty: '' }, '?zero=0&no=false&empty='],
    [{ name: '沙城' }, '?name=%E6%B2%99%E5%9F%8E'],
  ])('%j → %s', (input, expected) => {
    expect(buildQueryString(input)).toBe(expected);
  });
});
