import { act, render, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { removeTestBridge } from '../shell/test-bridge';
import { LOGIN_ID, SAMPLE_ACCOUNT } from '../../../tools/sample-forum-api/forum-api.mjs';
import { FORUM_URL } from './forum-address';
import { installDesktop } from '../shell/test-desktop';
import { useSampleForum } from '../core/test/test-forum';
import { UserProvider, useUserStore, type UserStore } from './user-store';

const { forum, consoleLines: consoleCalls } = useSampleForum();

const desktop = (options: Parameters<typeof installDesktop>[0] = {}) =>
  installDesktop({ hosts: { [FORUM_URL]: forum.url }, ...options });

function renderStore() {
  const seen: UserStore[] = [];
  function Probe() {
    seen.push(useUserStore());
    return null;
  }
  render(
    <UserProvider>
      <Probe />
    </UserProvider>,
  );
  return { store: () => seen[seen.length - 1], seen };
}

const loginPosts = () => forum.control.requests().filter((r) => r.path.endsWith(LOGIN_ID));
const sampleFile = { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: SAMPLE_ACCOUNT.securecode };
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 50)));

it('useUserStore outside its provider names the provider', () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  expect(() => renderHook(() => useUserStore())).toThrow('useUserStore must be used within a UserProvider');
});

describe('remember-me', () => {
  it.each([
    [null, true, 'true'],
    ['true', true, 'true'],
    ['false', false, 'false'],
    ['yes', false, 'false'],
  ])('stored %s starts as %s and is written back as %s', (stored, value, written) => {
    desktop();
    if (stored !== null) localStorage.setItem('tamel-remember-me', stored);
    const { store } = renderStore();
    expect(store().rememberMe).toBe(value);
    expect(localStorage.getItem('tamel-remember-me')).toBe(written);
  });

  it('follows every change', () => {
    desktop();
    const { store } = renderStore();
    act(() => store().setRememberMe(false));
    expect(localStorage.getItem('tamel-remember-me')).toBe('false');
  });
});

describe('automatic login at start', () => {
  it('logs in once with the stored credentials and does not save them again', async () => {
    const app = desktop({ file: sampleFile });
    const { store, seen } = renderStore();
    await waitFor(() => expect(store().isLoggedIn).toBe(true));
    await settle();
    expect(store().user).toEqual({
      uid: 1001,
      username: 'sample_forum_user',
      steamid64: SAMPLE_ACCOUNT.steamid64,
      user_auth: 'sample-auth',
      isLogin: true,
    });
    expect(seen.some((s) => s.isAutoLoggingIn)).toBe(true);
    expect(store().isAutoLoggingIn).toBe(false);
    expect(loginPosts()).toHaveLength(1);
    expect(loginPosts()[0].body).toBe(`steamid64=${SAMPLE_ACCOUNT.steamid64}&securecode=sample-code`);
    expect(loginPosts()[0].headers['content-type']).toBe('application/x-www-form-urlencoded');
    expect(app.callsOf('save_credentials')).toEqual([]);
    expect(app.callsOf('load_credentials')).toHaveLength(1);
  });

  it('without a credential file asks once and posts nothing', async () => {
    const app = desktop();
    renderStore();
    await settle();
    expect(app.calls.map((c) => c.cmd)).toEqual(['has_stored_credentials']);
    expect(loginPosts()).toEqual([]);
  });

  it('ends quietly after a file from another device: no request, no user, no error', async () => {
    desktop({ file: 'foreign' });
    const { store } = renderStore();
    await settle();
    expect(loginPosts()).toEqual([]);
    expect(store().user).toBeNull();
    expect(store().error).toBeNull();
    expect(store().isAutoLoggingIn).toBe(false);
  });

  it('a refusal of the forum leaves the file and its text for the dialog', async () => {
    const app = desktop({ file: { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: 'outdated' } });
    const { store } = renderStore();
    await waitFor(() => expect(store().error).toBe('SteamID64 或安全码错误'));
    expect(app.storedFile()).not.toBeNull();
    act(() => store().openLoginModal());
    expect(store().error).toBe('SteamID64 或安全码错误');
  });

  it('outside the desktop program does not run', async () => {
    removeTestBridge();
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const { store } = renderStore();
    await settle();
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(store().hasStoredCredentials).toBe(false);
  });
});

describe('logout', () => {
  it('deletes the file, and no automatic login follows in the same run', async () => {
    const app = desktop({ file: sampleFile });
    const { store } = renderStore();
    await waitFor(() => expect(store().isLoggedIn).toBe(true));
    await act(() => store().logout());
    expect(store().user).toBeNull();
    expect(store().hasStoredCredentials).toBe(false);
    expect(app.storedFile()).toBeNull();
    app.setStoredFile(sampleFile);
    await settle();
    expect(loginPosts()).toHaveLength(1);
    expect(forum.control.requests()).toHaveLength(1);
  });

  it('after a remembered manual login, logging out while the file is being deleted starts no login', async () => {
    let finishClear: (() => void) | undefined;
    const app = desktop({
      commands: {
        clear_credentials: () =>
          new Promise((resolve) => {
            finishClear = () => resolve({ success: true, message: '凭据已清除', steamid64: null, securecode: null });
          }),
      },
    });
    const { store } = renderStore();
    await settle();
    await act(() => store().login(SAMPLE_ACCOUNT.steamid64, 'sample-code', true));
    expect(store().hasStoredCredentials).toBe(true);
    let done: Promise<void> | undefined;
    act(() => {
      done = store().logout();
    });
    await settle();
    expect(store().user).toBeNull();
    expect(app.callsOf('load_credentials')).toEqual([]);
    await act(async () => {
      finishClear!();
      await done;
    });
    expect(store().hasStoredCredentials).toBe(false);
    expect(loginPosts()).toHaveLength(1);
  });

  it('an automatic login answered after a logout does not log the user in again', async () => {
    const held: (() => void)[] = [];
    const app = desktop({
      file: sampleFile,
      http: (_args, send) => (held.length === 0 ? new Promise((resolve) => held.push(() => resolve(send()))) : send()),
    });
    const { store } = renderStore();
    await waitFor(() => expect(held).toHaveLength(1));
    await act(() => store().login(SAMPLE_ACCOUNT.steamid64, SAMPLE_ACCOUNT.securecode, false));
    expect(store().isLoggedIn).toBe(true);
    await act(() => store().logout());
    expect(app.storedFile()).toBeNull();
    await act(async () => {
      held[0]();
      await waitFor(() => expect(loginPosts()).toHaveLength(2));
    });
    await settle();
    expect(store().user).toBeNull();
    expect(store().isLoading).toBe(false);
    expect(store().error).toBeNull();
    expect(app.storedFile()).toBeNull();
  });

  it('a file that cannot be deleted still counts as gone for this run', async () => {
    desktop({
      file: sampleFile,
      commands: {
        clear_credentials: () => {
          throw 'Failed to remove credentials: busy';
        },
      },
    });
    const { store } = renderStore();
    await waitFor(() => expect(store().isLoggedIn).toBe(true));
    await act(() => store().logout());
    expect(store().hasStoredCredentials).toBe(false);
    expect(store().user).toBeNull();
  });
});

describe('manual login', () => {
  it("remembered: hides the dialog and seals the typed values, not the forum's", async () => {
    forum.control.setRules([
      {
        id: LOGIN_ID,
        status: 200,
        body: {
          success: true,
          data: { uid: '7', username: 'renamed', steamid64: 'forum-side-id', user_auth: 'a' },
        },
      },
    ]);
    const app = desktop();
    const { store } = renderStore();
    await settle();
    act(() => store().openLoginModal());
    let ok: boolean | undefined;
    await act(async () => {
      ok = await store().login('typed id', 'co de&=', true);
    });
    expect(ok).toBe(true);
    expect(store().showLoginModal).toBe(false);
    expect(store().user).toMatchObject({ uid: '7', username: 'renamed', isLogin: true });
    expect(loginPosts()[0].body).toBe('steamid64=typed+id&securecode=co+de%26%3D');
    expect(app.callsOf('save_credentials')).toEqual([{ steamid64: 'typed id', securecode: 'co de&=' }]);
    expect(store().hasStoredCredentials).toBe(true);
  });

  it('not remembered: neither writes nor deletes the file', async () => {
    const app = desktop({ file: { steamid64: 'older', securecode: 'older' } });
    const { store } = renderStore();
    await waitFor(() => expect(store().error).not.toBeNull());
    await act(() => store().login(SAMPLE_ACCOUNT.steamid64, 'sample-code', false));
    expect(store().isLoggedIn).toBe(true);
    expect(app.storedFile()).toEqual({ steamid64: 'older', securecode: 'older' });
    expect(app.callsOf('save_credentials')).toEqual([]);
    expect(app.callsOf('clear_credentials')).toEqual([]);
  });

  it('a failed save of the credentials keeps the login', async () => {
    desktop({
      commands: {
        save_credentials: () => {
          throw 'Failed to save credentials: read-only';
        },
      },
    });
    const { store } = renderStore();
    await settle();
    await act(() => store().login(SAMPLE_ACCOUNT.steamid64, 'sample-code', true));
    expect(store().isLoggedIn).toBe(true);
    expect(store().hasStoredCredentials).toBe(false);
  });

  it.each([
    ['a refusal', { id: LOGIN_ID, status: 200, body: { success: false, message: '账号已被封禁' } }, '账号已被封禁'],
    ['success without data', { id: LOGIN_ID, status: 200, body: { success: true, message: 'no data' } }, 'no data'],
    ['success without data or message', { id: LOGIN_ID, status: 200, body: { success: true } }, '登录失败'],
    ['data that is no object', { id: LOGIN_ID, status: 200, body: { success: true, data: 'x' } }, '登录失败'],
    [
      'a message that is no text',
      { id: LOGIN_ID, status: 200, body: { success: false, message: { a: 1 } } },
      '登录失败',
    ],
    [
      'status 500 with a short body',
      { id: LOGIN_ID, status: 500, body: 'down for maintenance' },
      'HTTP 500: Internal Server Error - down for maintenance',
    ],
    ['status 502 without a body', { id: LOGIN_ID, status: 502, body: '' }, 'HTTP 502: Bad Gateway'],
    [
      'a long error body',
      { id: LOGIN_ID, status: 503, body: 'x'.repeat(300) },
      `HTTP 503: Service Unavailable - ${'x'.repeat(100)}`,
    ],
    ['a body that is not JSON', { id: LOGIN_ID, badJson: true }, '响应解析失败: <html>not json</html>'],
  ])('%s sets the error and answers false', async (_name, rule, error) => {
    forum.control.setRules([rule]);
    desktop();
    const { store } = renderStore();
    await settle();
    let ok: boolean | undefined;
    await act(async () => {
      ok = await store().login(SAMPLE_ACCOUNT.steamid64, 'sample-code', true);
    });
    expect(ok).toBe(false);
    expect(store().error).toBe(error);
    expect(store().isLoading).toBe(false);
    expect(store().user).toBeNull();
  });

  it('an answer with isLogin false sets the user but not the logged-in state', async () => {
    forum.control.setAccounts([{ ...SAMPLE_ACCOUNT, isLogin: false }]);
    desktop();
    const { store } = renderStore();
    await settle();
    await act(() => store().login(SAMPLE_ACCOUNT.steamid64, 'sample-code', false));
    expect(store().user?.username).toBe('sample_forum_user');
    expect(store().isLoggedIn).toBe(false);
  });

  it("a forum that cannot be reached through the program: the service's text", async () => {
    desktop({ hosts: { [FORUM_URL]: 'http://127.0.0.1:9' } });
    const { store } = renderStore();
    await settle();
    await act(() => store().login('1', '2', false));
    expect(store().error).toMatch(/^登录请求失败: error sending request/);
  });

  it("outside the program the page's own fetch sends the same request", async () => {
    removeTestBridge();
    const real = globalThis.fetch.bind(globalThis);
    const pageFetch = vi.spyOn(globalThis, 'fetch');
    pageFetch.mockImplementation((input, init) => real(String(input).replace(FORUM_URL, forum.url), init));
    const { store } = renderStore();
    await settle();
    await act(() => store().login(SAMPLE_ACCOUNT.steamid64, 'sample-code', false));
    expect(store().isLoggedIn).toBe(true);
    expect(pageFetch).toHaveBeenCalledExactlyOnceWith(
      `${FORUM_URL}/plugin.php?id=${LOGIN_ID}`,
      expect.objectContaining({
        method: 'POST',
        headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      }),
    );
  });

  it.each([
    [
      'Failed to fetch',
      new TypeError('Failed to fetch'),
      '网络请求失败: 无法连接到服务器。请检查网络连接。(Failed to fetch)',
    ],
    ['Load failed', new TypeError('Load failed'), '网络请求失败: 无法连接到服务器。请检查网络连接。(Load failed)'],
    ['CORS', new TypeError('CORS request did not succeed'), '跨域请求被阻止: CORS request did not succeed'],
  ])('a page fetch failing with %s', async (_name, failure, error) => {
    removeTestBridge();
    vi.spyOn(globalThis, 'fetch').mockRejectedValue(failure);
    const { store } = renderStore();
    await settle();
    await act(() => store().login('1', '2', false));
    expect(store().error).toBe(error);
  });

  it('closing the dialog clears the error; opening keeps it', async () => {
    forum.control.setRules([{ id: LOGIN_ID, status: 200, body: { success: false, message: 'nope' } }]);
    desktop();
    const { store } = renderStore();
    await settle();
    act(() => store().openLoginModal());
    await act(() => store().login('1', '2', false));
    act(() => store().closeLoginModal());
    expect(store().error).toBeNull();
    expect(store().showLoginModal).toBe(false);
  });
});

it("no console line carries the security code or the forum's auth value", async () => {
  const app = desktop({ file: sampleFile });
  const { store } = renderStore();
  await waitFor(() => expect(store().isLoggedIn).toBe(true));
  await act(() => store().logout());
  await act(() => store().login(SAMPLE_ACCOUNT.steamid64, 'sample-code', true));
  forum.control.setRules([{ id: LOGIN_ID, badJson: true }]);
  await act(() => store().login(SAMPLE_ACCOUNT.steamid64, 'sample-code', true));
  expect(app.callsOf('save_credentials')).toHaveLength(1);
  const logged = JSON.stringify(consoleCalls.map((args) => args.map((a) => (a instanceof Error ? a.message : a))));
  expect(logged).not.toContain('sample-code');
  expect(logged).not.toContain('sample-auth');
});
