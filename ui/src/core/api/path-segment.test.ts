import { describe, expect, it } from 'vitest';
import { pathSegment } from './path-segment';

describe('pathSegment', () => {
  it.each([
    [10024, '10024'],
    ['127.0.0.1:27015', '127.0.0.1:27015'],
    ['a/b', 'a%2Fb'],
    ['../stats', '..%2Fstats'],
    ['x?y#z', 'x%3Fy%23z'],
    ['%2e%2e', '%252e%252e'],
    ['a\\b', 'a%5Cb'],
    ['名 字', '%E5%90%8D%20%E5%AD%97'],
  ])('%j → %s', (id, expected) => {
    expect(pathSegment(id)).toBe(expected);
  });

  it.each(['.', '..', ''])('refuses %j, which no encoding keeps inside its segment', (id) => {
    expect(() => pathSegment(id)).toThrow('Invalid path segment');
  });
});
