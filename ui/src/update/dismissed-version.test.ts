import { beforeEach, describe, expect, it, vi } from 'vitest';
import { dismissUpdateVersion, getDismissedUpdateVersion, isUpdateDismissed } from './dismissed-version';

beforeEach(() => localStorage.clear());

describe('the skipped version', () => {
  it('is one stored text, replaced by the next skip', () => {
    expect(getDismissedUpdateVersion()).toBeNull();
    dismissUpdateVersion('1.9.0');
    expect(localStorage.getItem('tamel-dismissed-update-version')).toBe('1.9.0');
    expect(isUpdateDismissed('1.9.0')).toBe(true);
    dismissUpdateVersion('1.9.1');
    expect(isUpdateDismissed('1.9.0')).toBe(false);
    expect(isUpdateDismissed('1.9.1')).toBe(true);
  });

  it('survives storage that fails: reading answers null, writing only logs', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    expect(getDismissedUpdateVersion()).toBeNull();
    expect(isUpdateDismissed('1.9.0')).toBe(false);
    expect(() => dismissUpdateVersion('1.9.0')).not.toThrow();
    expect(error).toHaveBeenCalledWith('[Update] Failed to save dismissed version');
  });
});
