import { afterEach, describe, expect, it, vi } from 'vitest';
import { decode, readStored, readText, removeStored, writeText } from './storage';
import { readRefreshInterval, REFRESH_INTERVAL_KEY, storeRefreshInterval } from './refresh-interval';

afterEach(() => localStorage.clear());

const refusing = (what: 'getItem' | 'setItem' | 'removeItem') =>
  vi.spyOn(Storage.prototype, what).mockImplementation(() => {
    throw new DOMException('refused', 'SecurityError');
  });

describe('readStored', () => {
  const modes = decode.oneOf(['card', 'list'] as const);
  it.each([
    ['missing', null, 'card'],
    ['stored', 'list', 'list'],
    ['of another value', 'grid', 'card'],
    ['empty', '', 'card'],
  ])('a value %s reads as %s', (_case, stored, expected) => {
    if (stored !== null) localStorage.setItem('mode', stored);
    expect(readStored('mode', modes, 'card')).toBe(expected);
  });

  it.each([
    ['a whole number', '45', 45],
    ['parseInt reads a leading number', '30s', 30],
    ['no number', 'soon', 60],
    ['damaged JSON is no number either', '{"', 60],
  ])('%s: %s gives %s', (_case, stored, expected) => {
    localStorage.setItem(REFRESH_INTERVAL_KEY, stored);
    expect(readRefreshInterval()).toBe(expected);
  });

  it('reads JSON of the expected shape only', () => {
    const object = (text: string) => {
      const value = decode.json(text);
      return typeof value === 'object' && value !== null ? value : undefined;
    };
    localStorage.setItem('k', '{"a":1}');
    expect(readStored('k', object, null)).toEqual({ a: 1 });
    localStorage.setItem('k', '{"a":');
    expect(readStored('k', object, null)).toBeNull();
    localStorage.setItem('k', '7');
    expect(readStored('k', object, null)).toBeNull();
  });

  it('gives the default when storage refuses the read', () => {
    localStorage.setItem('mode', 'list');
    refusing('getItem');
    expect(readText('mode')).toBeNull();
    expect(readStored('mode', decode.oneOf(['list']), null)).toBeNull();
  });

  it('gives the default where the page may not reach storage at all', () => {
    const denied = vi.spyOn(globalThis, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(readText('mode')).toBeNull();
    expect(writeText('mode', 'list')).toBe(false);
    expect(() => removeStored('mode')).not.toThrow();
    denied.mockRestore();
  });
});

describe('writeText and removeStored', () => {
  it('store and remove the exact text', () => {
    expect(writeText('k', ' as typed/ ')).toBe(true);
    expect(localStorage.getItem('k')).toBe(' as typed/ ');
    removeStored('k');
    expect(localStorage.getItem('k')).toBeNull();
  });

  it('never throw; a full storage is reported to the caller', () => {
    const full = refusing('setItem');
    const onFailure = vi.fn();
    expect(writeText('k', 'v', onFailure)).toBe(false);
    expect(onFailure).toHaveBeenCalledWith(expect.any(DOMException));
    expect(() => writeText('k', 'v')).not.toThrow();
    full.mockRestore();
    refusing('removeItem');
    expect(() => removeStored('k', onFailure)).not.toThrow();
    expect(onFailure).toHaveBeenCalledTimes(2);
  });

  it('keeps the interval as decimal text and says so on the console when it cannot', () => {
    storeRefreshInterval(120);
    expect(localStorage.getItem(REFRESH_INTERVAL_KEY)).toBe('120');
    refusing('setItem');
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    storeRefreshInterval(30);
    expect(error).toHaveBeenCalledWith('Failed to save refresh interval:', expect.any(DOMException));
  });
});
