import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useEffect } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { LoginModal } from '../accounts';
import { installDesktop } from '../shell/test-desktop';
import { useSampleForum } from '../core/test/test-forum';
import { UserMenu } from '../accounts';
import { UserProvider } from '../accounts';
import { I18nProvider, useI18n } from '../core/i18n/i18n-provider';
import { removeTestBridge } from '../shell/test-bridge';
import { SAMPLE_ACCOUNT } from '../../../tools/sample-forum-api/forum-api.mjs';
import { FORUM_URL } from './forum-address';
import { ForumPage } from './forum-page';

const { forum, consoleLines } = useSampleForum({ language: 'en' });

const storedFile = { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: SAMPLE_ACCOUNT.securecode };
const notImplemented = 'Command open_forum_with_login is not implemented yet';

function desktop(options: Parameters<typeof installDesktop>[0] = {}) {
  return installDesktop({
    hosts: { [FORUM_URL]: forum.url },
    ...options,
    commands: { open_forum_with_login: () => null, ...options.commands },
  });
}

let setLanguage: ((code: string) => void) | undefined;
function LanguageHandle() {
  const { setLanguage: set } = useI18n();
  useEffect(() => {
    setLanguage = set;
  }, [set]);
  return null;
}

function renderApp({ tab = true } = {}) {
  const ui = (showTab: boolean) => (
    <I18nProvider>
      <UserProvider>
        <LanguageHandle />
        <UserMenu />
        {showTab && <ForumPage />}
        <LoginModal />
      </UserProvider>
    </I18nProvider>
  );
  const result = render(ui(tab));
  return { ...result, showTab: (show: boolean) => result.rerender(ui(show)) };
}

const state = () => document.querySelector('[data-forum-state]')?.getAttribute('data-forum-state');
const loginDialog = () => screen.queryByRole('dialog', { name: '用户登录' });

async function logInThroughDialog() {
  const dialog = loginDialog()!;
  fireEvent.change(within(dialog).getByPlaceholderText('输入您的 SteamID64'), {
    target: { value: SAMPLE_ACCOUNT.steamid64 },
  });
  fireEvent.change(within(dialog).getByPlaceholderText('输入您的安全码'), { target: { value: 'sample-code' } });
  fireEvent.click(within(dialog).getByRole('button', { name: '登录' }));
  await waitFor(() => expect(loginDialog()).toBeNull());
}

describe('signed out', () => {
  it('asks for a login at once and opens the forum as soon as it succeeds', async () => {
    const app = desktop();
    renderApp();
    expect(loginDialog()).not.toBeNull();
    expect(state()).toBe('waiting-login');
    expect(screen.getByText('Please Login First')).toBeTruthy();
    await logInThroughDialog();
    await waitFor(() => expect(state()).toBe('opened'));
    expect(app.callsOf('open_forum_with_login')).toEqual([{ uid: '1001', auth: 'sample-auth' }]);
    expect(screen.getByText('Logged in: sample_forum_user (auto-login to forum)')).toBeTruthy();
    expect(screen.getByText(`Secure connection · ${FORUM_URL}`)).toBeTruthy();
  });

  it('closing the dialog leaves the waiting view, whose button shows the dialog again', async () => {
    const app = desktop();
    renderApp();
    fireEvent.click(within(loginDialog()!).getByRole('button', { name: '关闭' }));
    expect(loginDialog()).toBeNull();
    expect(state()).toBe('waiting-login');
    fireEvent.click(screen.getByRole('button', { name: 'Click to Login' }));
    expect(loginDialog()).not.toBeNull();
    expect(app.callsOf('open_forum_with_login')).toEqual([]);
  });
});

describe('signed in', () => {
  async function opened(options: Parameters<typeof desktop>[0] = {}) {
    const app = desktop({ file: storedFile, ...options });
    const view = renderApp();
    await waitFor(() => expect(state()).toMatch(/opened|error/));
    return { app, view };
  }

  it('every visit of the tab posts the login again', async () => {
    const { app, view } = await opened();
    view.showTab(false);
    view.showTab(true);
    await waitFor(() => expect(app.callsOf('open_forum_with_login')).toHaveLength(2));
    // The new visit starts loading again and shows the forum once its command has answered.
    await waitFor(() => expect(state()).toBe('opened'));
  });

  it('a rejection shows its text after the failure sentence', async () => {
    await opened({
      commands: {
        open_forum_with_login: () => {
          throw notImplemented;
        },
      },
    });
    expect(state()).toBe('error');
    expect(screen.getByText('Failed to Open Forum')).toBeTruthy();
    expect(screen.getByTestId('forum-error').textContent).toBe(`Failed to open forum: ${notImplemented}`);
  });

  it('a failure that names a missing module says the desktop program was not found', async () => {
    await opened({
      commands: {
        open_forum_with_login: () => {
          throw new Error('Cannot find module shell');
        },
      },
    });
    expect(screen.getByTestId('forum-error').textContent).toBe(
      'Desktop environment not detected. Please run in desktop app.',
    );
  });

  it('retry opens the window again and succeeds', async () => {
    let fail = true;
    const { app } = await opened({
      commands: {
        open_forum_with_login: () => {
          if (fail) throw 'busy';
          return null;
        },
      },
    });
    fail = false;
    fireEvent.click(screen.getByRole('button', { name: '重试' }));
    await waitFor(() => expect(state()).toBe('opened'));
    expect(app.callsOf('open_forum_with_login')).toHaveLength(2);
  });

  it('signing out in the opened view shows the guest box and closes no window', async () => {
    const { app } = await opened();
    fireEvent.click(screen.getByRole('button', { name: '注销' }));
    expect(screen.getByText('Not logged in, forum will be accessed as guest')).toBeTruthy();
    expect(state()).toBe('opened');
    expect(loginDialog()).toBeNull();
    expect(app.calls.some((c) => c.cmd === 'close_window')).toBe(false);
  });

  it('after a reopen, signing out shows the login dialog and the waiting view', async () => {
    await opened();
    fireEvent.click(screen.getByRole('button', { name: 'Reopen Forum Window' }));
    await waitFor(() => expect(state()).toBe('opened'));
    fireEvent.click(screen.getByRole('button', { name: '注销' }));
    expect(loginDialog()).not.toBeNull();
    expect(state()).toBe('waiting-login');
  });

  it('after a reopen, changing the language opens the window once more', async () => {
    const { app } = await opened();
    fireEvent.click(screen.getByRole('button', { name: 'Reopen Forum Window' }));
    await waitFor(() => expect(app.callsOf('open_forum_with_login')).toHaveLength(2));
    await act(async () => setLanguage!('ja'));
    await waitFor(() => expect(app.callsOf('open_forum_with_login')).toHaveLength(3));
    await act(async () => setLanguage!('ko'));
    expect(app.callsOf('open_forum_with_login')).toHaveLength(3);
  });

  it("opens the forum in the system's browser", async () => {
    const { app } = await opened();
    fireEvent.click(screen.getByRole('button', { name: 'Open in System Browser' }));
    await waitFor(() => expect(app.callsOf('plugin:opener|open_url')).toEqual([{ url: FORUM_URL }]));
  });

  it('a name with replacement patterns is shown as it is', async () => {
    forum.control.setAccounts([{ ...SAMPLE_ACCOUNT, username: "$& $' <i>x</i>" }]);
    await opened();
    expect(screen.getByText("Logged in: $& $' <i>x</i> (auto-login to forum)")).toBeTruthy();
  });

  it("never logs the forum's auth value", async () => {
    await opened();
    expect(JSON.stringify(consoleLines)).not.toContain('sample-auth');
  });
});

it('outside the desktop program the error says so', async () => {
  removeTestBridge();
  const real = globalThis.fetch.bind(globalThis);
  vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) =>
    real(String(input).replace(FORUM_URL, forum.url), init),
  );
  renderApp();
  await logInThroughDialog();
  await waitFor(() => expect(state()).toBe('error'));
  expect(screen.getByTestId('forum-error').textContent).toBe(
    'Desktop environment not detected. Please run in desktop app.',
  );
});
