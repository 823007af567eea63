// The favourites tab against the sample site, reached through the desktop program's HTTP service.
import {
  act,
  cleanup,
  configure,
  fireEvent,
  render,
  renderHook,
  screen,
  waitFor,
  within,
} from '@testing-library/react';
import { SERVER_LIFETIME_MS, scaled } from '../../test-timeouts';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { saveApiBaseUrl } from '../core/api/config';
import { getApiToken, setApiToken } from '../core/api/token-store';
import { I18nProvider } from '../core/i18n/i18n-provider';
import { AppProvider } from '../core/store/app-store';
import { ThemeProvider } from '../core/theme/theme-provider';
import { encodeBase64 } from '../shell/http/base64';
import { removeTestBridge } from '../shell/test-bridge';
import { installDesktop } from '../shell/test-desktop';
import { useSiteAccount } from '../accounts';
import { startSampleSite, type SampleSite } from '../../../tools/sample-site/site.mjs';
import { CloudFavoritesPage } from './cloud-favorites-page';
import { SETTINGS } from '../core/settings/registry';

// Real HTTP on a machine shared with other test runs: generous limits, never timings.
vi.setConfig({ testTimeout: scaled(20_000) });
configure({ asyncUtilTimeout: scaled(5000) });

const TOKEN = 'sample-token';
let site: SampleSite;
beforeAll(async () => {
  site = await startSampleSite({ count: 60, favorites: 30, seed: 3, lifetimeMs: SERVER_LIFETIME_MS });
});
afterAll(() => site.close());

let consoleLines: unknown[][];
beforeEach(() => {
  localStorage.clear();
  localStorage.setItem(SETTINGS.language.key, 'en');
  localStorage.setItem('autoRefreshInterval', '0');
  site.control.configure({ favorites: 30 });
  site.control.reset();
  saveApiBaseUrl(site.url);
  consoleLines = [];
  for (const level of ['log', 'warn', 'error'] as const) {
    vi.spyOn(console, level).mockImplementation((...args: unknown[]) => {
      consoleLines.push(args);
    });
  }
});
afterEach(() => {
  cleanup();
  removeTestBridge();
  vi.useRealTimers();
});

/**
 * The page's own waits (request retries, the countdown) on a clock the test moves on; it also
 * runs on with real time, so the real HTTP of the sample site goes on as usual.
 */
function fakeClock() {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'], shouldAdvanceTime: true });
}
/**
 * Moves the page's clock on, half a second at a time, until `reached` holds; between steps the real
 * requests get a moment. Bounded only by the test's own time-out: a busy machine makes each step
 * slower, which a real-time bound here would count against the page.
 */
async function moveClockUntil(reached: () => boolean) {
  while (!reached()) {
    await act(() => vi.advanceTimersByTimeAsync(500));
    await pause(10);
  }
}

function renderPage() {
  return render(
    <I18nProvider>
      <ThemeProvider>
        <AppProvider>
          <CloudFavoritesPage />
        </AppProvider>
      </ThemeProvider>
    </I18nProvider>,
  );
}

const siteFavorites = async () => {
  const answer = await (
    await fetch(`${site.url}/api/favorites/list?page=1&per_page=100`, {
      headers: { Authorization: `Bearer ${TOKEN}` },
    })
  ).json();
  return answer.favorites as { server_ip: string; server_port: number; current_name: string; server_name: string }[];
};
const shownNames = () => screen.queryAllByTestId('server-card').map((card) => card.querySelector('h3')?.textContent);
const requestsTo = (prefix: string) =>
  site.control.requests().filter((r) => r.method !== 'OPTIONS' && r.path.startsWith(prefix));
const pause = (ms: number) => act(() => new Promise((resolve) => setTimeout(resolve, ms)));
// List requests of this test's page, counted at its bridge: the site's log may still receive one that
// an earlier test sent before its page went.
const listSends = (app: ReturnType<typeof installDesktop>) =>
  app.callsOf('plugin:http|fetch').filter((args) => String(args.url).includes('/api/favorites/list')).length;

async function signedIn() {
  setApiToken(TOKEN);
  const app = installDesktop();
  renderPage();
  await waitFor(() => expect(screen.getAllByTestId('server-card')).toHaveLength(12), { timeout: scaled(4000) });
  return app;
}

describe('signed in', () => {
  it('lists the whole account in pages of 12 and greets the user', async () => {
    await signedIn();
    const favorites = await siteFavorites();
    expect(shownNames()).toEqual(favorites.slice(0, 12).map((f) => f.current_name));
    expect(screen.getByTestId('favorites-summary').textContent).toBe('Welcome, sample_user1 · 30 Favorites');
    expect(screen.getByText('1 / 3')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '3' }));
    expect(shownNames()).toEqual(favorites.slice(24).map((f) => f.current_name));
    // On the last page a bigger page size returns to page 1.
    fireEvent.change(screen.getByRole('combobox'), { target: { value: '48' } });
    expect(screen.getAllByTestId('server-card')).toHaveLength(30);
    expect(localStorage.getItem('favoritesPerPage')).toBe('48');
    expect(screen.queryByTestId('favorites-pager')).toBeNull();
  });

  it('a search narrows the list, returns to page 1 and counts against the total', async () => {
    await signedIn();
    fireEvent.click(screen.getByRole('button', { name: '2' }));
    const favorites = await siteFavorites();
    const target = favorites[17];
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: `${target.server_ip}:${target.server_port}` } });
    expect(shownNames()).toEqual([target.current_name]);
    expect(screen.getByText(/Favorites: /).textContent).toBe('Favorites: 1 / 30');
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: 'no such server anywhere' } });
    expect(screen.getByText('No servers found')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Show All Servers' }));
    expect(shownNames()).toHaveLength(12);
  });

  it('moving a shown favourite during a search swaps it in the whole list and sends every favourite', async () => {
    await signedIn();
    const before = await siteFavorites();
    fireEvent.change(screen.getByRole('searchbox'), {
      target: { value: `${before[5].server_ip}:${before[5].server_port}` },
    });
    site.control.clearRequests();
    fireEvent.click(screen.getByRole('button', { name: 'Move up' }));
    await waitFor(() => expect(requestsTo('/api/favorites/sort-order')).toHaveLength(1));
    const sent = JSON.parse(requestsTo('/api/favorites/sort-order')[0].body);
    expect(sent).toHaveLength(30);
    expect(sent[4]).toEqual({ server_ip: before[5].server_ip, server_port: before[5].server_port, sort_order: 4 });
    expect(sent[5]).toEqual({ server_ip: before[4].server_ip, server_port: before[4].server_port, sort_order: 5 });
    expect(requestsTo('/api/favorites/list')).toHaveLength(0);
    const after = await siteFavorites();
    expect(after.map((f) => f.server_port)).toEqual(
      [...before.slice(0, 4), before[5], before[4], ...before.slice(6)].map((f) => f.server_port),
    );
  });

  it('the first favourite cannot move up, the last cannot move down', async () => {
    await signedIn();
    const up = () => screen.getAllByRole('button', { name: 'Move up' }) as HTMLButtonElement[];
    const down = () => screen.getAllByRole('button', { name: 'Move down' }) as HTMLButtonElement[];
    expect(up()[0].disabled).toBe(true);
    expect(down()[0].disabled).toBe(false);
    fireEvent.click(screen.getByRole('button', { name: '3' }));
    expect(down().at(-1)!.disabled).toBe(true);
    expect(up().at(-1)!.disabled).toBe(false);
  });

  it('a failed order save keeps the new order without a message', async () => {
    await signedIn();
    site.control.setRules([{ path: '/api/favorites/sort-order', status: 500, body: { error: 'down' } }]);
    const first = shownNames();
    fireEvent.click(screen.getAllByRole('button', { name: 'Move down' })[0]);
    await waitFor(() =>
      expect(consoleLines.some((l) => l[0] === '[Favorites] Failed to update sort order:')).toBe(true),
    );
    expect(shownNames().slice(0, 2)).toEqual([first[1], first[0]]);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('adds an address without a port under its own name, then loads again', async () => {
    await signedIn();
    fireEvent.click(screen.getByRole('button', { name: 'Add Favorite Server' }));
    const dialog = screen.getByRole('dialog', { name: 'Add Favorite Server' });
    const address = within(dialog).getByPlaceholderText('192.168.1.1:27015');
    expect(document.activeElement).toBe(address);
    const submit = within(dialog).getByRole('button', { name: 'Add to Favorites' }) as HTMLButtonElement;
    expect(submit.disabled).toBe(true);
    fireEvent.change(address, { target: { value: ' :27015 ' } });
    fireEvent.click(submit);
    await pause(30);
    expect(requestsTo('/api/favorites/add')).toHaveLength(0);
    expect(within(dialog).queryByRole('alert')).toBeNull();

    site.control.clearRequests();
    fireEvent.change(address, { target: { value: '  127.0.0.1  ' } });
    fireEvent.keyDown(address, { key: 'Enter' });
    fireEvent.submit(address);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    const [added] = requestsTo('/api/favorites/add');
    expect(JSON.parse(added.body)).toEqual({
      server_ip: '127.0.0.1',
      server_port: '27015',
      server_name: '127.0.0.1',
      notes: '',
    });
    await waitFor(() => expect(requestsTo('/api/server/127.0.0.1:27015/refresh')).toHaveLength(1));
    await waitFor(() => expect(requestsTo('/api/favorites/list')).toHaveLength(1));
    expect(await siteFavorites()).toHaveLength(31);
  });

  it('an add the site refuses keeps the dialog open with its text', async () => {
    await signedIn();
    const [first] = await siteFavorites();
    fireEvent.click(screen.getByRole('button', { name: 'Add Favorite Server' }));
    const dialog = screen.getByRole('dialog');
    fireEvent.change(within(dialog).getByPlaceholderText('192.168.1.1:27015'), {
      target: { value: `${first.server_ip}:${first.server_port}` },
    });
    fireEvent.change(within(dialog).getByPlaceholderText('Server Name (optional)'), { target: { value: ' Mine ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Add to Favorites' }));
    expect((await within(dialog).findByRole('alert')).textContent).toContain('Already in favorites');
    expect(JSON.parse(requestsTo('/api/favorites/add').at(-1)!.body).server_name).toBe('Mine');
    site.control.setRules([{ path: '/api/favorites/add', status: 200, body: { success: false } }]);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Add to Favorites' }));
    await waitFor(() => expect(within(dialog).getByRole('alert').textContent).toBe('Failed to add'));
    fireEvent.click(dialog.parentElement!);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('a removal in the detail view closes it and loads again', async () => {
    await signedIn();
    const [first] = await siteFavorites();
    fireEvent.click(screen.getAllByTestId('server-card')[0]);
    const detail = await screen.findByRole('dialog');
    // The box's button, not the icon beside the title.
    const removes = await within(detail).findAllByRole('button', { name: 'Remove from favorites' });
    fireEvent.click(removes.at(-1)!);
    const confirm = await screen.findByRole('dialog', { name: 'Remove Favorite?' });
    site.control.clearRequests();
    fireEvent.click(within(confirm).getByRole('button', { name: 'Remove from favorites' }));
    await waitFor(() => expect(requestsTo('/api/favorites/list')).toHaveLength(1));
    await waitFor(() => expect(shownNames()[0]).not.toBe(first.current_name));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(await siteFavorites()).toHaveLength(29);
  });

  it('a load refused with 401 signs the account out', async () => {
    await signedIn();
    site.control.configure({ tokens: ['another-token'] });
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    await screen.findByTestId('site-login-panel');
    expect(getApiToken()).toBeNull();
    expect(localStorage.getItem('tamel_auth_status')).toBeNull();
    site.control.configure({ tokens: ['sample-token'] });
  });

  it('a load failing with 500 after the retries shows the error and keeps the list', async () => {
    fakeClock();
    await signedIn();
    site.control.setRules([{ path: '/api/favorites/list', status: 500, body: { error: 'Not ready' } }]);
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    // Asked without a failure's text: on a busy machine printing the page at every step is the slow part.
    await moveClockUntil(() => screen.queryByRole('alert') !== null);
    const alert = screen.getByRole('alert');
    expect(alert.textContent).toContain('500');
    expect(requestsTo('/api/favorites/list').length).toBeGreaterThanOrEqual(4);
    expect(screen.getAllByTestId('server-card')).toHaveLength(12);
    fireEvent.click(within(alert).getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('an address that merely holds 401 is no sign-out', async () => {
    setApiToken(TOKEN);
    installDesktop({ hosts: { 'http://127.0.0.1:4010': site.url } });
    saveApiBaseUrl('http://127.0.0.1:4010');
    renderPage();
    await waitFor(() => expect(screen.getAllByTestId('server-card')).toHaveLength(12), { timeout: scaled(4000) });
    site.control.setRules([{ path: '/api/favorites/list', status: 404, body: { error: 'gone' } }]);
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    expect((await screen.findByRole('alert')).textContent).toContain('404');
    expect(screen.queryByTestId('site-login-panel')).toBeNull();
  });

  it('counts down and loads by itself; the refresh button starts the count again', async () => {
    localStorage.setItem('autoRefreshInterval', '2');
    fakeClock();
    await signedIn();
    expect(screen.getByRole('timer').textContent).toContain('2s');
    site.control.clearRequests();
    await moveClockUntil(() => requestsTo('/api/favorites/list').length > 0);
    // The button waits while a load runs.
    const button = screen.getByRole('button', { name: 'Refresh' }) as HTMLButtonElement;
    await waitFor(() => expect(button.disabled).toBe(false));
    fireEvent.click(button);
    expect(screen.getByRole('timer').textContent).toContain('...');
    await waitFor(() => expect(screen.getByRole('timer').textContent).toContain('2s'));
  });

  it('entries of the list that are no objects are left out instead of breaking the tab', async () => {
    const good = { server_ip: '127.0.0.1', server_port: 27015, current_name: 'The only one' };
    site.control.setRules([
      {
        path: '/api/favorites/list',
        status: 200,
        body: { success: true, favorites: [null, 'text', 7, [good], good], total: 5, total_pages: 1 },
      },
    ]);
    setApiToken(TOKEN);
    installDesktop();
    renderPage();
    await waitFor(() => expect(shownNames()).toEqual(['The only one']));
    expect((screen.getByRole('button', { name: 'Move up' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Move down' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('without an interval shows no countdown and loads only when asked', async () => {
    fakeClock();
    await signedIn();
    expect(screen.queryByRole('timer')).toBeNull();
    site.control.clearRequests();
    await act(() => vi.advanceTimersByTimeAsync(120_000));
    expect(requestsTo('/api/favorites/list')).toHaveLength(0);
  });

  it('rows show the same favourites and the choice is kept', async () => {
    await signedIn();
    fireEvent.click(screen.getByRole('button', { name: '列表视图' }));
    expect(screen.getAllByTestId('server-row')).toHaveLength(12);
    expect(localStorage.getItem('favoritesViewMode')).toBe('list');
  });

  it('logs out: the panel shows, the list and the cached status are gone', async () => {
    await signedIn();
    fireEvent.click(screen.getByRole('button', { name: 'Logout' }));
    await screen.findByTestId('site-login-panel');
    expect(getApiToken()).toBeNull();
    expect(localStorage.getItem('tamel_auth_status')).toBeNull();
    expect(requestsTo('/auth/logout')).toHaveLength(1);
  });
});

describe('answers that outlive the session', () => {
  it.each([
    [
      'a list',
      200,
      {
        success: true,
        favorites: [{ server_ip: '127.0.9.9', server_port: 1, current_name: 'Someone else' }],
        total: 1,
      },
    ],
    ['a refusal with 401', 401, { error: 'Not logged in' }],
  ])('%s for the account before a logout changes nothing for the next sign-in', async (_name, status, body) => {
    let holding = false;
    const held: ((answer: unknown) => void)[] = [];
    setApiToken(TOKEN);
    const app = installDesktop({
      http: (args, send) => {
        if (!holding || !String(args.url).includes('/api/favorites/list')) return send();
        return new Promise((resolve) => held.push(resolve));
      },
    });
    renderPage();
    await waitFor(() => expect(screen.getAllByTestId('server-card')).toHaveLength(12));
    holding = true;
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    await waitFor(() => expect(held).toHaveLength(1));
    holding = false;
    fireEvent.click(screen.getByRole('button', { name: 'Logout' }));
    await screen.findByTestId('site-login-panel');
    app.emit(
      'login-token-ready',
      JSON.stringify({ token: TOKEN, user: { id: 2, username: 'next', provider: 'steam', avatar_url: '' } }),
    );
    await waitFor(() => expect(screen.getAllByTestId('server-card')).toHaveLength(12));
    const names = shownNames();
    await act(async () => {
      held[0]({
        status,
        statusText: '',
        url: `${site.url}/api/favorites/list`,
        headers: [['content-type', 'application/json']],
        body: encodeBase64(new TextEncoder().encode(JSON.stringify(body))),
      });
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    await waitFor(() => expect(screen.queryByTestId('favorites-placeholder')).toBeNull());
    expect(screen.queryByTestId('site-login-panel')).toBeNull();
    expect(shownNames()).toEqual(names);
    expect(getApiToken()).toBe(TOKEN);
  });
});

describe('a load waiting for its retry', () => {
  /** The retries' waits (1 s, then 2 s), held until the test runs them out. */
  function heldRetryWaits() {
    const held: (() => void)[] = [];
    const realSetTimeout = globalThis.setTimeout;
    vi.spyOn(globalThis, 'setTimeout').mockImplementation(((fn: () => void, ms?: number, ...rest: unknown[]) => {
      if (ms === 1000 || ms === 2000) {
        held.push(fn);
        return 0 as unknown as ReturnType<typeof setTimeout>;
      }
      return realSetTimeout(fn, ms, ...rest);
    }) as typeof setTimeout);
    return held;
  }

  const failingList = () =>
    site.control.setRules([{ path: '/api/favorites/list', status: 500, body: { error: 'down' } }]);

  it.each([
    [
      'the page is gone',
      async (held: (() => void)[]) => {
        const app = await signedIn();
        failingList();
        fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
        await waitFor(() => expect(held).toHaveLength(1));
        return { app, end: () => cleanup() };
      },
    ],
    [
      'the check at mount has signed the account out',
      async (held: (() => void)[]) => {
        let releaseCheck = () => {};
        setApiToken(TOKEN);
        localStorage.setItem('tamel_auth_status', JSON.stringify({ logged_in: true }));
        const app = installDesktop({
          http: (args, send) =>
            String(args.url).includes('/api/auth/user')
              ? new Promise((resolve) => (releaseCheck = () => resolve(send())))
              : send(),
        });
        failingList();
        renderPage();
        await waitFor(() => expect(held).toHaveLength(1));
        site.control.configure({ tokens: ['another-token'] });
        return {
          app,
          end: async () => {
            releaseCheck();
            await screen.findByTestId('site-login-panel');
            site.control.configure({ tokens: [TOKEN] });
          },
        };
      },
    ],
    [
      "the page is gone after a sign-in (the sign-in's own load and the regular one)",
      async (held: (() => void)[]) => {
        const app = installDesktop();
        renderPage();
        await waitFor(() => expect(app.callsOf('plugin:event|listen')).toHaveLength(1));
        failingList();
        app.emit(
          'login-token-ready',
          JSON.stringify({ token: TOKEN, user: { id: 1, username: 'u', provider: 'steam', avatar_url: '' } }),
        );
        await waitFor(() => expect(held).toHaveLength(2));
        return { app, end: () => cleanup() };
      },
    ],
  ])('sends nothing more once %s', async (_name, arrange) => {
    const held = heldRetryWaits();
    const { app, end } = await arrange(held);
    const sent = listSends(app);
    await end();
    // A retry still to come would go out with whatever token is stored by then.
    await act(async () => {
      for (const runOut of held.splice(0)) runOut();
    });
    await pause(50);
    expect(listSends(app)).toBe(sent);
    expect(held).toHaveLength(0);
  });
});

describe('the account at mount', () => {
  it('a cached status without a token shows the list view first, then the panel, with no request', async () => {
    localStorage.setItem('tamel_auth_status', JSON.stringify({ logged_in: true, user: { username: 'cached' } }));
    // Counted at the bridge: the site's log may still receive late requests of earlier tests.
    const app = installDesktop();
    const seen: boolean[] = [];
    const { result } = renderHook(() => {
      const account = useSiteAccount({ onFavorites: () => {}, onSignedOut: () => {} });
      seen.push(account.loggedIn);
      return account;
    });
    await waitFor(() => expect(result.current.loggedIn).toBe(false));
    expect(seen[0]).toBe(true);
    expect(app.callsOf('plugin:http|fetch')).toEqual([]);
    expect(localStorage.getItem('tamel_auth_status')).not.toBeNull();
  });

  it('the page with a cached status but no token sends no request either', async () => {
    localStorage.setItem('tamel_auth_status', JSON.stringify({ logged_in: true, user: { username: 'cached' } }));
    const app = installDesktop();
    renderPage();
    await screen.findByTestId('site-login-panel');
    await waitFor(() => expect(app.callsOf('plugin:event|listen')).toHaveLength(1));
    expect(app.callsOf('plugin:http|fetch')).toEqual([]);
  });

  it('a token the site no longer knows is removed with the cached status', async () => {
    setApiToken('expired');
    localStorage.setItem('tamel_auth_status', JSON.stringify({ logged_in: true }));
    installDesktop();
    renderPage();
    await waitFor(() => expect(getApiToken()).toBeNull());
    expect(screen.getByTestId('site-login-panel')).toBeTruthy();
    expect(localStorage.getItem('tamel_auth_status')).toBeNull();
  });

  it('with the site unreachable the token and the cached status go, and the panel shows', async () => {
    setApiToken(TOKEN);
    localStorage.setItem('tamel_auth_status', JSON.stringify({ logged_in: true }));
    saveApiBaseUrl('http://127.0.0.1:9');
    installDesktop();
    renderPage();
    await waitFor(() => expect(getApiToken()).toBeNull());
    expect(screen.getByTestId('site-login-panel')).toBeTruthy();
    expect(localStorage.getItem('tamel_auth_status')).toBeNull();
  });

  it('logout with the site unreachable still ends in the panel', async () => {
    await signedIn();
    saveApiBaseUrl('http://127.0.0.1:9');
    fireEvent.click(screen.getByRole('button', { name: 'Logout' }));
    await screen.findByTestId('site-login-panel');
    expect(getApiToken()).toBeNull();
    expect(localStorage.getItem('tamel_auth_status')).toBeNull();
  });
});

describe('sign-in', () => {
  const payload = (fields: object) => JSON.stringify(fields);
  const steamButton = () => document.querySelector<HTMLButtonElement>('[data-provider="steam"]')!;

  async function waitingForToken() {
    const app = installDesktop({ commands: { open_steam_login: () => null } });
    renderPage();
    await screen.findByTestId('site-login-panel');
    await waitFor(() => expect(app.callsOf('plugin:event|listen')).toEqual([{ event: 'login-token-ready' }]));
    fireEvent.click(screen.getByRole('button', { name: '[China] Login with Vorn Forum' }));
    await waitFor(() => expect(app.callsOf('open_steam_login')).toHaveLength(1));
    return app;
  }

  it("opens the sign-in window at the provider's address and waits with the buttons disabled", async () => {
    const app = await waitingForToken();
    expect(app.callsOf('open_steam_login')).toEqual([{ loginUrl: `${site.url}/auth/vorn/login?desktop=1` }]);
    const buttons = within(screen.getByTestId('site-login-panel')).getAllByRole('button') as HTMLButtonElement[];
    expect(buttons.map((b) => [b.disabled, b.textContent])).toEqual([
      [true, '...'],
      [true, '...'],
      [true, '...'],
      [true, '...'],
    ]);
    expect(screen.getByRole('status').textContent).toBe(
      '⏳ Sync favorites between web and desktop versions after login',
    );
  });

  it('a token event signs in, stores the token and shows the list', async () => {
    const app = await waitingForToken();
    app.emit(
      'login-token-ready',
      payload({ token: TOKEN, user: { avatar_url: '', id: 1, provider: '', username: '' } }),
    );
    await waitFor(() => expect(screen.getAllByTestId('server-card')).toHaveLength(12));
    expect(getApiToken()).toBe(TOKEN);
    expect(JSON.parse(localStorage.getItem('tamel_auth_status')!)).toEqual({
      logged_in: true,
      user: { id: 1, username: 'User', avatar: '', provider: 'steam' },
    });
    expect(screen.getByTestId('favorites-summary').textContent).toBe('Welcome, User · 30 Favorites');
    // The sign-in's own load and the regular one.
    await waitFor(() => expect(listSends(app)).toBe(2));
  });

  it.each([
    ['an empty token', payload({ token: '', user: {} })],
    ['a payload that is not JSON', '{"token":"sample-token", broken'],
    ['a token that is no header value', payload({ token: 'sample-token\nX: y' })],
  ])('%s ends the waiting and changes nothing', async (_name, text) => {
    const app = await waitingForToken();
    app.emit('login-token-ready', text);
    await waitFor(() => expect(steamButton().textContent).toBe('Login with Steam'));
    expect(getApiToken()).toBeNull();
    expect(screen.getByTestId('site-login-panel')).toBeTruthy();
    expect(JSON.stringify(consoleLines)).not.toContain('sample-token');
  });

  it('after 300 s without a token the buttons come back, and a late token still signs in', async () => {
    const timers: { fn: () => void; ms: number }[] = [];
    const realSetTimeout = globalThis.setTimeout;
    vi.spyOn(globalThis, 'setTimeout').mockImplementation(((fn: () => void, ms?: number, ...rest: unknown[]) => {
      if (ms === 300_000) {
        timers.push({ fn, ms });
        return 0 as unknown as ReturnType<typeof setTimeout>;
      }
      return realSetTimeout(fn, ms, ...rest);
    }) as typeof setTimeout);
    const app = await waitingForToken();
    await waitFor(() => expect(timers).toHaveLength(1));
    act(() => timers[0].fn());
    expect(steamButton().textContent).toBe('Login with Steam');
    app.emit(
      'login-token-ready',
      payload({ token: TOKEN, user: { id: 1, username: 'late', provider: 'steam', avatar_url: '' } }),
    );
    await waitFor(() => expect(screen.getAllByTestId('server-card')).toHaveLength(12));
  });

  it("a refused sign-in window hands the address to the system's browser", async () => {
    const app = installDesktop({
      commands: {
        open_steam_login: () => {
          throw 'relative URL without a base';
        },
      },
    });
    renderPage();
    await screen.findByTestId('site-login-panel');
    fireEvent.click(steamButton());
    await waitFor(() =>
      expect(app.callsOf('plugin:opener|open_url')).toEqual([{ url: `${site.url}/auth/steam/login?desktop=1` }]),
    );
    expect(steamButton().textContent).toBe('Login with Steam');
    expect(consoleLines.some((l) => l[0] === '[Favorites] Failed to open login window:')).toBe(true);
  });

  it('a changed API address changes every login address', async () => {
    saveApiBaseUrl('http://127.0.0.1:18999');
    const app = installDesktop({
      commands: {
        open_steam_login: () => {
          throw 'no';
        },
      },
    });
    renderPage();
    await screen.findByTestId('site-login-panel');
    for (const name of [
      'Login with Steam',
      '[China] Login with Vorn Forum',
      'Login with Google',
      'Login with Discord',
    ]) {
      fireEvent.click(screen.getByRole('button', { name }));
      await waitFor(() => expect(screen.getByRole('button', { name })).toBeTruthy());
    }
    await waitFor(() => expect(app.callsOf('open_steam_login')).toHaveLength(4));
    expect(app.callsOf('open_steam_login').map((a) => a.loginUrl)).toEqual(
      ['steam', 'vorn', 'google', 'discord'].map((p) => `http://127.0.0.1:18999/auth/${p}/login?desktop=1`),
    );
  });

  it('stops listening when the page unmounts', async () => {
    const app = installDesktop();
    const { unmount } = renderPage();
    await waitFor(() => expect(app.callsOf('plugin:event|listen')).toHaveLength(1));
    unmount();
    await waitFor(() => expect(app.callsOf('plugin:event|unlisten')).toHaveLength(1));
  });
});
