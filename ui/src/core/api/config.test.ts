import { beforeEach, describe, expect, it, vi } from 'vitest';

// The base address is read once per page load, so each case loads the module anew.
async function freshConfig() {
  vi.resetModules();
  return import('./config');
}

describe('API base address', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ['missing', null],
    ['empty', ''],
  ])('is SITE_URL when the stored key is %s', async (_name, stored) => {
    if (stored !== null) localStorage.setItem('apiBaseUrl', stored);
    const { getApiBaseUrl, SITE_URL } = await freshConfig();
    expect(getApiBaseUrl()).toBe(SITE_URL);
  });

  it('keeps what was read for the rest of the run', async () => {
    localStorage.setItem('apiBaseUrl', 'http://127.0.0.1:9');
    const { getApiBaseUrl } = await freshConfig();
    expect(getApiBaseUrl()).toBe('http://127.0.0.1:9');
    localStorage.setItem('apiBaseUrl', 'http://changed.example');
    expect(getApiBaseUrl()).toBe('http://127.0.0.1:9');
  });

  it('saves as typed; an empty address applies until the next load', async () => {
    const config = await freshConfig();
    config.saveApiBaseUrl(' http://x.example/ ');
    expect(config.getApiBaseUrl()).toBe(' http://x.example/ ');
    config.saveApiBaseUrl('');
    expect(config.getApiBaseUrl()).toBe('');
    expect(localStorage.getItem('apiBaseUrl')).toBe('');
    const next = await freshConfig();
    expect(next.getApiBaseUrl()).toBe(next.SITE_URL);
  });
});

describe('token store', () => {
  it('stores, reads and removes the token, and answers null when storage fails', async () => {
    const { getApiToken, setApiToken, clearApiToken } = await import('./token-store');
    setApiToken('t1');
    expect(localStorage.getItem('tamel_api_token')).toBe('t1');
    expect(getApiToken()).toBe('t1');
    clearApiToken();
    expect(getApiToken()).toBeNull();
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(getApiToken()).toBeNull();
    expect(() => setApiToken('t2')).not.toThrow();
  });
});
