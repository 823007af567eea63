import { afterEach, describe, expect, it, vi } from 'vitest';
import { decode, readStoredText, removeStored, writeStoredText } from './storage';

afterEach(() => localStorage.clear());

const refusing = (what: 'getItem' | 'setItem' | 'removeItem') =>
  vi.spyOn(Storage.prototype, what).mockImplementation(() => {
    throw new DOMException('refused', 'SecurityError');
  });

describe('decode', () => {
  const modes = decode.oneOf(['card', 'list'] as const);
  it.each([
    ['stored', 'list', 'list'],
    ['of another value', 'grid', undefined],
    ['empty', '', undefined],
  ])('one of the given texts: a value %s reads as %s', (_case, stored, expected) => {
    expect(modes(stored)).toBe(expected);
  });

  it.each([
    ['a whole number', '45', 45],
    ['parseInt reads a leading number', '30s', 30],
    ['no number', 'soon', undefined],
    ['damaged JSON is no number either', '{"', undefined],
  ])('an integer, %s: %s gives %s', (_case, stored, expected) => {
    expect(decode.integer(stored)).toBe(expected);
  });

  it('reads JSON, and damaged JSON as no value', () => {
    expect(decode.json('{"a":1}')).toEqual({ a: 1 });
    expect(decode.json('7')).toBe(7);
    expect(decode.json('{"a":')).toBeUndefined();
  });
});

describe('readStoredText', () => {
  it('gives null when storage refuses the read', () => {
    localStorage.setItem('mode', 'list');
    refusing('getItem');
    expect(readStoredText('mode')).toBeNull();
  });

  it('gives null where the page may not reach storage at all', () => {
    const denied = vi.spyOn(globalThis, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(readStoredText('mode')).toBeNull();
    expect(writeStoredText('mode', 'list')).toBe(false);
    expect(() => removeStored('mode')).not.toThrow();
    denied.mockRestore();
  });
});

describe('writeStoredText and removeStored', () => {
  it('store and remove the exact text', () => {
    expect(writeStoredText('k', ' as typed/ ')).toBe(true);
    expect(localStorage.getItem('k')).toBe(' as typed/ ');
    removeStored('k');
    expect(localStorage.getItem('k')).toBeNull();
  });

  it('never throw; a full storage is reported to the caller', () => {
    const full = refusing('setItem');
    const onFailure = vi.fn();
    expect(writeStoredText('k', 'v', onFailure)).toBe(false);
    expect(onFailure).toHaveBeenCalledWith(expect.any(DOMException));
    expect(() => writeStoredText('k', 'v')).not.toThrow();
    full.mockRestore();
    refusing('removeItem');
    expect(() => removeStored('k', onFailure)).not.toThrow();
    expect(onFailure).toHaveBeenCalledTimes(2);
  });
});
