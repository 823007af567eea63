import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { removeTestBridge } from '../shell/test-bridge';
import { LOGIN_ID, SAMPLE_ACCOUNT } from '../../../tools/sample-forum-api/forum-api.mjs';
import { SERVICE_DEFAULT_TIMEOUT_MS } from '../shell/http/service-limits';
import { boundedServiceAnswer } from '../shell/http/test-silent-service';
import { FORUM_URL, SECURE_CODE_PAGE_URL } from './forum-address';
import { LoginModal } from './login-modal';
import { installDesktop } from '../shell/test-desktop';
import { useSampleForum } from '../core/test/test-forum';
import { useFakeTimeouts } from '../core/test/test-clock';
import { UserMenu } from './user-menu';
import { UserProvider } from './user-store';

const { forum } = useSampleForum();

const desktop = (options: Parameters<typeof installDesktop>[0] = {}) =>
  installDesktop({ hosts: { [FORUM_URL]: forum.url }, ...options });

function renderHeader() {
  return render(
    <UserProvider>
      <UserMenu />
      <LoginModal />
    </UserProvider>,
  );
}

const loginPosts = () => forum.control.requests().filter((r) => r.path.endsWith(LOGIN_ID));
const steamIdField = () => screen.getByPlaceholderText('输入您的 SteamID64');
const codeField = () => screen.getByPlaceholderText('输入您的安全码');
const submitButton = () =>
  within(screen.getByRole('dialog')).getByRole('button', { name: /^登录/ }) as HTMLButtonElement;
const menuLogin = () => screen.getAllByRole('button', { name: '登录' })[0];

async function openDialog() {
  const [menuButton] = await screen.findAllByRole('button', { name: '登录' });
  fireEvent.click(menuButton);
  return screen.getByRole('dialog', { name: '用户登录' });
}

describe('login dialog', () => {
  it('shows its fixed texts', async () => {
    desktop();
    renderHeader();
    const dialog = await openDialog();
    for (const text of [
      '使用 SteamID64 和安全码登录',
      'SteamID64',
      '安全码',
      '记住登录信息',
      '使用设备绑定加密存储，下次启动自动登录',
      '点击这里获取 SteamID64 和安全码',
      '安全登录 · AES-256加密 · 设备绑定保护',
    ]) {
      expect(dialog.textContent).toContain(text);
    }
    expect(codeField().getAttribute('type')).toBe('password');
    expect((steamIdField() as HTMLInputElement).required).toBe(true);
    expect((codeField() as HTMLInputElement).required).toBe(true);
    expect((screen.getByRole('checkbox') as HTMLInputElement).checked).toBe(true);
  });

  it('keeps the submit button disabled while a field holds only blanks, and sends trimmed values', async () => {
    const app = desktop();
    renderHeader();
    await openDialog();
    const user = userEvent.setup();
    await user.type(steamIdField(), '   ');
    await user.type(codeField(), 'sample-code');
    expect(submitButton().disabled).toBe(true);
    await user.clear(steamIdField());
    await user.type(steamIdField(), `  ${SAMPLE_ACCOUNT.steamid64} `);
    await user.clear(codeField());
    await user.type(codeField(), ' sample-code  ');
    expect(submitButton().disabled).toBe(false);
    await user.click(submitButton());
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(loginPosts()[0].body).toBe(`steamid64=${SAMPLE_ACCOUNT.steamid64}&securecode=sample-code`);
    expect(app.callsOf('save_credentials')).toEqual([
      { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: 'sample-code' },
    ]);
    expect(screen.getByTestId('forum-user').textContent).toContain('sample_forum_user');
  });

  it('Enter submits; an unchecked remember box saves nothing', async () => {
    const app = desktop();
    renderHeader();
    await openDialog();
    const user = userEvent.setup();
    await user.click(screen.getByRole('checkbox'));
    expect(localStorage.getItem('tamel-remember-me')).toBe('false');
    await user.type(steamIdField(), SAMPLE_ACCOUNT.steamid64);
    await user.type(codeField(), 'sample-code{Enter}');
    await screen.findByTestId('forum-user');
    expect(app.callsOf('save_credentials')).toEqual([]);
  });

  it('shows the spinner while sending, then the failure in the red box', async () => {
    forum.control.setRules([
      { id: LOGIN_ID, status: 200, body: { success: false, message: '<b>安全码错误</b>' }, delayMs: 150 },
    ]);
    desktop();
    renderHeader();
    await openDialog();
    const user = userEvent.setup();
    await user.type(steamIdField(), '1');
    await user.type(codeField(), '2');
    await user.click(submitButton());
    const sending = screen.getByRole('button', { name: '登录中...' });
    expect((sending as HTMLButtonElement).disabled).toBe(true);
    const alert = await screen.findByRole('alert');
    // Forum text is shown as text, never as markup.
    expect(alert.textContent).toBe('<b>安全码错误</b>');
    expect(alert.querySelector('b')).toBeNull();
    expect(submitButton().disabled).toBe(false);
  });

  it('closing with the cross clears the failure; opening again keeps the typed values', async () => {
    forum.control.setRules([{ id: LOGIN_ID, status: 200, body: { success: false, message: 'nope' } }]);
    desktop();
    renderHeader();
    await openDialog();
    const user = userEvent.setup();
    await user.type(steamIdField(), 'id-1');
    await user.type(codeField(), 'code-1');
    await user.click(submitButton());
    await screen.findByRole('alert');
    await user.click(screen.getByRole('button', { name: '关闭' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    await openDialog();
    expect(screen.queryByRole('alert')).toBeNull();
    expect((steamIdField() as HTMLInputElement).value).toBe('id-1');
    expect((codeField() as HTMLInputElement).value).toBe('code-1');
  });

  it('neither the backdrop nor Escape closes it', async () => {
    desktop();
    renderHeader();
    const dialog = await openDialog();
    fireEvent.click(dialog.parentElement!);
    fireEvent.keyDown(window, { key: 'Escape' });
    fireEvent.keyDown(dialog, { key: 'Escape' });
    expect(screen.getByRole('dialog')).toBeTruthy();
  });

  it('shows a failed automatic login when opened later', async () => {
    desktop({ file: { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: 'outdated' } });
    renderHeader();
    await waitFor(() => expect(loginPosts()).toHaveLength(1));
    await openDialog();
    expect((await screen.findByRole('alert')).textContent).toContain('SteamID64 或安全码错误');
  });

  it("opens the security-code page with the system's handler, else in a new window", async () => {
    const app = desktop();
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    renderHeader();
    await openDialog();
    fireEvent.click(screen.getByRole('button', { name: /点击这里获取/ }));
    await waitFor(() => expect(app.callsOf('plugin:opener|open_url')).toEqual([{ url: SECURE_CODE_PAGE_URL }]));
    expect(open).not.toHaveBeenCalled();

    desktop({
      commands: {
        'plugin:opener|open_url': () => {
          throw 'Scoped command argument at position 0 was found, but failed regex validation';
        },
      },
    });
    fireEvent.click(screen.getByRole('button', { name: /点击这里获取/ }));
    await waitFor(() => expect(open).toHaveBeenCalledExactlyOnceWith(SECURE_CODE_PAGE_URL, '_blank'));

    removeTestBridge();
    fireEvent.click(screen.getByRole('button', { name: /点击这里获取/ }));
    await waitFor(() => expect(open).toHaveBeenCalledTimes(2));
  });
});

describe('a slow forum, and one that takes the login post and never answers', () => {
  const SLOW_FORUM_MS = 25_000;
  /** The program's road: its HTTP service sends the post and ends it at its limit. */
  function throughProgram() {
    desktop({ http: (args, send) => boundedServiceAnswer(args.timeout, send()) });
  }
  /** A page outside the program: its own fetch reaches the forum. */
  function throughPage() {
    removeTestBridge();
    const real = globalThis.fetch.bind(globalThis);
    vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) =>
      real(String(input).replace(FORUM_URL, forum.url), init),
    );
  }

  /** Submits the dialog's values on a fake clock and waits for the post to reach the forum. */
  async function submitOnFakeClock() {
    renderHeader();
    await openDialog();
    fireEvent.change(steamIdField(), { target: { value: SAMPLE_ACCOUNT.steamid64 } });
    fireEvent.change(codeField(), { target: { value: SAMPLE_ACCOUNT.securecode } });
    useFakeTimeouts();
    fireEvent.click(submitButton());
    await vi.waitFor(() => expect(loginPosts()).toHaveLength(1), { interval: 0 });
    expect(submitButton().disabled).toBe(true);
  }

  it.each([
    ["the program's HTTP service", throughProgram],
    ["the page's own fetch", throughPage],
  ])('through %s: an answer after 25 s logs in, with one post', async (_road, road) => {
    road();
    forum.control.setRules([{ id: LOGIN_ID, delayMs: SLOW_FORUM_MS }]);
    await submitOnFakeClock();
    await act(() => vi.advanceTimersByTimeAsync(SLOW_FORUM_MS));
    await vi.waitFor(() => expect(screen.queryByTestId('forum-user')?.textContent).toContain('sample_forum_user'), {
      interval: 0,
    });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(loginPosts()).toHaveLength(1);
  });

  // The service rejects with a plain text, the page's fetch with an error object: the login words
  // the one as a thrown value, the other by the error's own message.
  it.each([
    ["the program's HTTP service", throughProgram, '登录请求失败: request timed out'],
    ["the page's own fetch", throughPage, 'request timed out'],
  ])(
    "through %s: no answer fails at the HTTP service's bound, and the button works again",
    async (_road, road, shown) => {
      road();
      forum.control.setRules([{ id: LOGIN_ID, hold: true }]);
      await submitOnFakeClock();
      await act(() => vi.advanceTimersByTimeAsync(SERVICE_DEFAULT_TIMEOUT_MS - 1));
      expect(submitButton().disabled).toBe(true);
      await act(() => vi.advanceTimersByTimeAsync(1));
      await vi.waitFor(() => expect(screen.queryByRole('alert')?.textContent).toBe(shown), { interval: 0 });
      expect(submitButton().textContent).toBe('登录');
      expect(submitButton().disabled).toBe(false);
      expect(loginPosts()).toHaveLength(1);
    },
  );
});

describe('user menu', () => {
  it('logs out at once, without a question, and shows the login button straight away', async () => {
    const app = desktop({ file: { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: 'sample-code' } });
    renderHeader();
    expect((await screen.findByTestId('forum-user')).textContent).toContain('sample_forum_user');
    fireEvent.click(screen.getByRole('button', { name: '注销' }));
    expect(screen.queryByTestId('forum-user')).toBeNull();
    expect(menuLogin()).toBeTruthy();
    await waitFor(() => expect(app.storedFile()).toBeNull());
    expect(forum.control.requests()).toHaveLength(1);
  });

  it('an answer with isLogin false still shows the login button', async () => {
    forum.control.setAccounts([{ ...SAMPLE_ACCOUNT, isLogin: false }]);
    desktop({ file: { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: 'sample-code' } });
    renderHeader();
    await waitFor(() => expect(loginPosts()).toHaveLength(1));
    await act(() => new Promise((resolve) => setTimeout(resolve, 30)));
    expect(screen.queryByTestId('forum-user')).toBeNull();
    expect(menuLogin()).toBeTruthy();
  });

  it('cuts a long name in the badge and shows it nowhere else', async () => {
    const long = 'a-very-long-forum-user-name-that-does-not-fit';
    forum.control.setAccounts([{ ...SAMPLE_ACCOUNT, username: long }]);
    desktop({ file: { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: 'sample-code' } });
    const { container } = renderHeader();
    const badge = await screen.findByTestId('forum-user');
    const name = badge.querySelector('span')!;
    expect(name.className).toContain('max-w-[100px]');
    expect(name.className).toContain('truncate');
    expect(container.innerHTML.split(long)).toHaveLength(2);
  });
});
