import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { renderToStaticMarkup } from 'react-dom/server';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiGetServers, apiGetStats, apiSearchServers } from '../../core/api/servers-api';
import { en } from '../../core/i18n/en';
import { I18nProvider } from '../../core/i18n/i18n-provider';
import { AppProvider, useAppStore } from '../../core/store/app-store';
import { getToasts, dismissToast } from '../../core/toast/toast-queue';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import { failedQueryResult, type ServerInfo } from '../query-bridge';
import { HomePage } from './home-page';
import { ANSWER_BATCH_MS } from './use-local-favorites';

vi.mock('../../core/api/servers-api', () => ({
  apiGetServers: vi.fn(),
  apiSearchServers: vi.fn(),
  apiGetServersByCategory: vi.fn(),
  apiGetCategories: vi.fn(async () => []),
  apiGetStats: vi.fn(async () => ({ total_players: 0 })),
  apiRefreshServer: vi.fn(),
  apiGetServerInfo: vi.fn(),
  apiGetServerPlayers: vi.fn(),
  apiGetServerStats: vi.fn(),
  apiGetMapHistory: vi.fn(),
  apiGetA2sDebug: vi.fn(),
}));
vi.mock('../../core/api/auth-api', () => ({ apiGetAuthUser: vi.fn(async () => ({ logged_in: false })) }));
vi.mock('../../core/sound/notification-sound', () => ({ playNotificationSound: vi.fn() }));
// Renders whenever the local toolbar does, so a test can tell whether a batch of answers reached it.
const toolbarRenders = vi.hoisted(() => ({ count: 0 }));
vi.mock('../favorites-file/favorites-file-buttons', async (original) => {
  const real = await original<typeof import('../favorites-file/favorites-file-buttons')>();
  return {
    ...real,
    FavoritesFileButtons: (props: Parameters<typeof real.FavoritesFileButtons>[0]) => {
      toolbarRenders.count += 1;
      return <real.FavoritesFileButtons {...props} />;
    },
  };
});

const getServers = vi.mocked(apiGetServers);

function siteServer(i: number) {
  return { name: `Site ${i}`, ip: `10.9.0.${i}`, port: 27015, game: 'Counter-Strike 2', players: 1, max_players: 10 };
}

function live(ip: string, port: string, name: string, game = 'Counter-Strike 2'): ServerInfo {
  return {
    ...failedQueryResult(ip, port, ''),
    success: true,
    error: null,
    name,
    game,
    map_name: 'de_dust2',
    players: 2,
    max_players: 10,
  };
}

let store: ReturnType<typeof useAppStore>;
function StoreProbe() {
  store = useAppStore();
  return null;
}

function renderTab({ favorites = [] as string[], interval = null as string | null } = {}) {
  localStorage.setItem('tamel-desktop-state', JSON.stringify({ favorites, viewMode: 'list', perPage: 20 }));
  if (interval !== null) localStorage.setItem('autoRefreshInterval', interval);
  return render(
    <I18nProvider>
      <AppProvider>
        <StoreProbe />
        <HomePage />
      </AppProvider>
    </I18nProvider>,
  );
}

/** A bridge whose live queries wait until the test answers them by address. */
function liveQueries() {
  const waiting = new Map<string, (info: ServerInfo) => void>();
  let inFlight = 0;
  let most = 0;
  installTestBridge((cmd, args) => {
    if (cmd !== 'query_server_a2s') return null;
    inFlight += 1;
    most = Math.max(most, inFlight);
    return new Promise((resolve) => {
      waiting.set(`${args.ip}:${args.port}`, (info) => {
        inFlight -= 1;
        resolve(info);
      });
    });
  });
  const answer = async (address: string, info: ServerInfo | null) => {
    await act(async () => {
      const [ip, port] = address.split(':');
      waiting.get(address)!(info ?? failedQueryResult(ip, port, 'Failed to receive: timed out'));
    });
  };
  return { waiting, answer, most: () => most };
}

const toggleLocal = () => fireEvent.click(screen.getByRole('button', { name: /本地收藏/ }));
const rowNames = () =>
  screen.queryAllByTestId('server-row').map((row) => row.querySelector('span.truncate')?.textContent);

beforeEach(() => {
  getServers.mockResolvedValue({ servers: [siteServer(1), siteServer(2)], total: 2, page: 1, total_pages: 1 });
});

afterEach(() => {
  cleanup();
  removeTestBridge();
  localStorage.clear();
  for (const toast of getToasts()) dismissToast(toast.id);
  vi.clearAllMocks();
  vi.useRealTimers();
});

describe('site list', () => {
  // Drawn as a server draws it: the first render alone, before any effect has run or any answer come.
  it.each([
    ['card', 'server-card-skeleton', 6],
    ['list', 'server-row-skeleton', 8],
  ])(
    'shows the %s placeholders and "..." from the first render, never the empty state',
    (viewMode, skeleton, count) => {
      localStorage.setItem('tamel-desktop-state', JSON.stringify({ viewMode }));
      const first = document.createElement('div');
      first.innerHTML = renderToStaticMarkup(
        <I18nProvider>
          <AppProvider>
            <HomePage />
          </AppProvider>
        </I18nProvider>,
      );
      const view = within(first);
      expect(view.getByTestId('list-placeholder')).toBeTruthy();
      expect(view.getAllByTestId(skeleton)).toHaveLength(count);
      expect(view.queryByText(en.noServersFound)).toBeNull();
      expect(view.getByText(en.totalServers).textContent).toBe('...' + en.totalServers);
      expect(getServers).not.toHaveBeenCalled();
    },
  );

  it('loads page 1 and the statistics at mount and shows the servers', async () => {
    renderTab();
    await waitFor(() => expect(rowNames()).toEqual(['Site 1', 'Site 2']));
    expect(getServers).toHaveBeenCalledWith('all', 1, 20, 'cs2');
    expect(apiGetStats).toHaveBeenCalled();
  });

  it('shows the empty site state and the error box with its close button', async () => {
    getServers.mockRejectedValue(new Error('获取服务器列表失败: 502'));
    renderTab();
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toContain('502');
    fireEvent.click(within(alert).getByRole('button', { name: en.cancel }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText(en.noServersFound)).toBeTruthy();
  });
});

describe('refresh ticker', () => {
  beforeEach(() => vi.useFakeTimers());
  const tick = (ms: number) =>
    act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });

  it('counts down from 60 by default and reloads the current page with the filters', async () => {
    renderTab();
    await tick(0);
    expect(screen.getByRole('timer').textContent).toBe('60s');
    await tick(3000);
    expect(screen.getByRole('timer').textContent).toBe('57s');
    getServers.mockClear();
    await tick(57_000);
    expect(getServers).toHaveBeenCalledExactlyOnceWith('all', 1, 20, 'cs2');
    expect(screen.getByRole('timer').textContent).toBe('60s');
  });

  it('has no countdown and no reload with an interval of 0', async () => {
    renderTab({ interval: '0' });
    await tick(0);
    getServers.mockClear();
    await tick(120_000);
    expect(screen.queryByRole('timer')).toBeNull();
    expect(getServers).not.toHaveBeenCalled();
  });

  it('restarts the count after a filter change, which loads page 1 with the new values', async () => {
    vi.mocked(apiSearchServers).mockResolvedValue({ servers: [siteServer(3)], count: 1, total: 9 });
    renderTab({ interval: '10' });
    await tick(4000);
    expect(screen.getByRole('timer').textContent).toBe('6s');
    await act(async () => store.setSearchQuery('dust'));
    expect(apiSearchServers).toHaveBeenCalledWith('dust', 'all', 1, 20, 'cs2');
    await tick(1000);
    expect(screen.getByRole('timer').textContent).toBe('10s');
  });

  it('restarts the count after a manual refresh', async () => {
    renderTab({ interval: '10' });
    await tick(5000);
    fireEvent.click(screen.getByRole('button', { name: en.refreshServerList }));
    await tick(1000);
    expect(screen.getByRole('timer').textContent).toBe('10s');
  });

  it('lets a running load end instead of overtaking it, shows its failure and then loads again by itself', async () => {
    renderTab({ interval: '10' });
    await tick(0);
    let fail = (_error: Error) => {};
    getServers.mockClear();
    getServers.mockImplementationOnce(() => new Promise((_resolve, reject) => (fail = reject)));
    const refreshButton = screen.getByRole('button', { name: en.refreshServerList });
    fireEvent.click(refreshButton);
    await tick(35_000);
    expect(getServers).toHaveBeenCalledOnce();
    expect(screen.getByText(en.loadingServers)).toBeTruthy();
    expect(screen.getByRole('timer').textContent).toBe('...');

    await act(async () => fail(new Error('request timed out')));
    expect(screen.getByRole('alert').textContent).toContain('request timed out');
    expect(screen.queryByText(en.loadingServers)).toBeNull();
    expect((refreshButton as HTMLButtonElement).disabled).toBe(false);
    expect(screen.getByRole('timer').textContent).toMatch(/^\d+s$/);

    await tick(10_000);
    expect(getServers).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(rowNames()).toEqual(['Site 1', 'Site 2']);
  });
});

describe('local favourites', () => {
  it('waits for at most three, shows answers as they come and moves on after 5 s', async () => {
    vi.useFakeTimers();
    const favorites = Array.from({ length: 6 }, (_, i) => `10.0.0.${i + 1}:27015`);
    const q = liveQueries();
    renderTab({ favorites });
    const wait = (ms: number) =>
      act(async () => {
        await vi.advanceTimersByTimeAsync(ms);
      });
    await wait(0);
    toggleLocal();
    await wait(0);
    expect([...q.waiting.keys()]).toEqual(favorites.slice(0, 3));
    await q.answer('10.0.0.2:27015', live('10.0.0.2', '27015', 'Two'));
    // Answers are applied together, a batch at a time.
    await wait(ANSWER_BATCH_MS);
    expect(rowNames()).toEqual(['Two']);
    expect([...q.waiting.keys()]).toEqual(favorites.slice(0, 4));
    await wait(2000);
    await q.answer('10.0.0.3:27015', live('10.0.0.3', '27015', 'Three'));
    expect(q.waiting.size).toBe(5);
    // 10.0.0.1 and 10.0.0.4 stay silent: at 5 s the page stops waiting and asks the last one.
    await wait(3000);
    expect(q.waiting.has('10.0.0.6:27015')).toBe(true);
    await q.answer('10.0.0.5:27015', live('10.0.0.5', '27015', 'Five'));
    await q.answer('10.0.0.6:27015', null);
    // Late answers of abandoned queries are dropped.
    await q.answer('10.0.0.1:27015', live('10.0.0.1', '27015', 'Late'));
    await wait(0);
    expect(rowNames()).toEqual(['Two', 'Three', 'Five']);
  });

  it('keeps the answers of an earlier pass, even those waiting in a batch, off the rows of a new one', async () => {
    vi.useFakeTimers();
    const wait = (ms: number) =>
      act(async () => {
        await vi.advanceTimersByTimeAsync(ms);
      });
    const q = liveQueries();
    renderTab({ favorites: ['10.0.4.1:27015', '10.0.4.2:27015'] });
    await wait(0);
    toggleLocal();
    await wait(0);
    const first = q.waiting.get('10.0.4.1:27015');
    await q.answer('10.0.4.1:27015', live('10.0.4.1', '27015', 'Earlier pass'));
    // The answer waits in its batch, the earlier pass still waits for the second address, and a
    // manual refresh starts the next pass.
    await wait(10);
    fireEvent.click(screen.getByRole('button', { name: en.refreshServerList }));
    await wait(0);
    expect(q.waiting.get('10.0.4.1:27015')).not.toBe(first);
    await q.answer('10.0.4.1:27015', null);
    await wait(ANSWER_BATCH_MS);
    expect(rowNames()).toEqual([]);
    fireEvent.click(screen.getByRole('button', { name: en.showOfflineServers }));
    expect(screen.getAllByTestId('server-row')).toHaveLength(2);
    expect(rowNames()).not.toContain('Earlier pass');
  });

  it('keeps a shown row when an answer shows a row before it', async () => {
    const favorites = ['10.0.2.1:27015', '10.0.2.2:27015'];
    const q = liveQueries();
    renderTab({ favorites });
    toggleLocal();
    await waitFor(() => expect(q.waiting.size).toBe(2));
    await q.answer('10.0.2.2:27015', live('10.0.2.2', '27015', 'Second'));
    await waitFor(() => expect(rowNames()).toEqual(['Second']));
    const second = screen.getByTestId('server-row');
    await q.answer('10.0.2.1:27015', live('10.0.2.1', '27015', 'First'));
    await waitFor(() => expect(rowNames()).toEqual(['First', 'Second']));
    expect(screen.getAllByTestId('server-row')[1]).toBe(second);
  });

  it('leaves the toolbar alone while answers come in and keeps an answered row as it was', async () => {
    const favorites = ['10.0.3.1:27015', '10.0.3.2:27015', '10.0.3.3:27015'];
    const q = liveQueries();
    renderTab({ favorites });
    toggleLocal();
    await waitFor(() => expect(q.waiting.size).toBe(3));
    await q.answer('10.0.3.1:27015', live('10.0.3.1', '27015', 'First'));
    await waitFor(() => expect(rowNames()).toEqual(['First']));
    const first = screen.getByTestId('server-row');
    const firstHtml = first.outerHTML;
    const before = toolbarRenders.count;
    await q.answer('10.0.3.2:27015', live('10.0.3.2', '27015', 'Second'));
    await q.answer('10.0.3.3:27015', live('10.0.3.3', '27015', 'Third'));
    await waitFor(() => expect(rowNames()).toEqual(['First', 'Second', 'Third']));
    expect(toolbarRenders.count).toBe(before);
    expect(screen.getAllByTestId('server-row')[0]).toBe(first);
    expect(first.outerHTML).toBe(firstHtml);
  });

  it('never has more than three queries waiting on the page', async () => {
    const favorites = Array.from({ length: 9 }, (_, i) => `10.0.1.${i + 1}:27015`);
    const q = liveQueries();
    renderTab({ favorites });
    toggleLocal();
    await waitFor(() => expect(q.waiting.size).toBe(3));
    for (const address of favorites) {
      await waitFor(() => expect(q.waiting.has(address)).toBe(true));
      await q.answer(address, live(address.split(':')[0], '27015', address));
    }
    expect(q.most()).toBe(3);
    expect(rowNames()).toHaveLength(9);
  });

  it('Clean Offline removes answered offline favourites but not those still waiting', async () => {
    const q = liveQueries();
    const favorites = ['10.0.2.1:27015', '10.0.2.2:27015', '10.0.2.3:27015', '10.0.2.4:27015', '1.2.3.4:5:6'];
    renderTab({ favorites });
    toggleLocal();
    fireEvent.click(screen.getByRole('button', { name: en.showOfflineServers }));
    await waitFor(() => expect(q.waiting.size).toBe(3));
    // Nothing has answered yet: no row is known to be offline.
    expect(screen.queryByRole('button', { name: en.clearOfflineServers })).toBeNull();
    await q.answer('10.0.2.1:27015', null);
    await q.answer('10.0.2.2:27015', live('10.0.2.2', '27015', 'Alive'));
    fireEvent.click(await screen.findByRole('button', { name: en.clearOfflineServers }));
    // 10.0.2.1 failed; 10.0.2.3 and 10.0.2.4 are still being asked; the unparseable text stays.
    expect(store.favorites).toEqual(['10.0.2.2:27015', '10.0.2.3:27015', '10.0.2.4:27015', '1.2.3.4:5:6']);
  });

  it('moves the favourite a shown row stands for, whatever rows are hidden', async () => {
    const favorites = ['10.0.3.1:27015', '10.0.3.2:27015', '10.0.3.3:27015', '10.0.3.4:27015'];
    installTestBridge((_cmd, args) =>
      args.ip === '10.0.3.2' || args.ip === '10.0.3.4'
        ? live(String(args.ip), '27015', `Up ${args.ip}`)
        : failedQueryResult(String(args.ip), '27015', 'Failed to receive'),
    );
    renderTab({ favorites });
    toggleLocal();
    await waitFor(() => expect(rowNames()).toEqual(['Up 10.0.3.2', 'Up 10.0.3.4']));
    const downs = screen.getAllByRole('button', { name: en.moveDown });
    fireEvent.click(downs[0]);
    expect(store.favorites).toEqual(['10.0.3.1:27015', '10.0.3.3:27015', '10.0.3.2:27015', '10.0.3.4:27015']);
    await waitFor(() =>
      expect(screen.getAllByRole('button', { name: en.moveDown })[1].hasAttribute('disabled')).toBe(true),
    );
    fireEvent.click(screen.getAllByRole('button', { name: en.moveUp })[0]);
    expect(store.favorites).toEqual(['10.0.3.1:27015', '10.0.3.2:27015', '10.0.3.3:27015', '10.0.3.4:27015']);
  });

  it('shows the empty local state with a way back when every favourite is offline', async () => {
    installTestBridge((_cmd, args) => failedQueryResult(String(args.ip), String(args.port), 'Failed to receive'));
    renderTab({ favorites: ['10.0.4.1:27015'] });
    toggleLocal();
    fireEvent.click(await screen.findByRole('button', { name: en.showAllServers }));
    await waitFor(() => expect(rowNames()).toEqual(['Site 1', 'Site 2']));
  });

  it('offers game chips for two or more games and filters by them', async () => {
    const games: Record<string, string> = {
      '10.0.5.1': 'Rust',
      '10.0.5.2': 'Counter-Strike 2',
      '10.0.5.3': 'Counter-Strike 2',
      '10.0.5.4': 'Counter-Strike 2',
    };
    installTestBridge((_cmd, args) => live(String(args.ip), '27015', `S ${args.ip}`, games[String(args.ip)]));
    renderTab({ favorites: Object.keys(games).map((ip) => `${ip}:27015`) });
    toggleLocal();
    await waitFor(() => expect(rowNames()).toHaveLength(4));
    const chips = within(screen.getByTestId('game-chips'))
      .getAllByRole('button')
      .map((b) => b.textContent);
    expect(chips).toEqual(['All Games', 'Counter-Strike 2(3)', 'Rust(1)']);
    fireEvent.click(screen.getByRole('button', { name: 'Rust(1)' }));
    expect(rowNames()).toEqual(['S 10.0.5.1']);
    fireEvent.change(screen.getByPlaceholderText(en.searchLocalFavorites), { target: { value: 'nothing' } });
    expect(rowNames()).toEqual([]);
  });
});

describe('add-server dialog', () => {
  const openDialog = async () => {
    toggleLocal();
    // The site's add button has the same English text; the local one comes first.
    fireEvent.click(screen.getAllByRole('button', { name: en.addLocalServer })[0]);
    return screen.getByRole('dialog', { name: en.addLocalServer });
  };
  const submit = (dialog: HTMLElement, text: string) => {
    fireEvent.change(within(dialog).getByRole('textbox'), { target: { value: text } });
    fireEvent.submit(within(dialog).getByRole('textbox').closest('form')!);
  };

  it('adds the default port, stores the trimmed address and tells a second add it is a duplicate', async () => {
    const asked: string[] = [];
    installTestBridge((cmd, args) => {
      if (cmd === 'query_server_a2s') asked.push(`${args.ip}:${args.port}`);
      return live(String(args.ip), String(args.port), 'New');
    });
    renderTab();
    submit(await openDialog(), '  10.0.0.5 ');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(asked[0]).toBe('10.0.0.5:27015');
    expect(store.favorites).toEqual(['10.0.0.5:27015']);
    expect(getToasts().map((t) => [t.title, t.type, t.duration])).toEqual([[en.addLocalServerSuccess, 'info', 3000]]);

    fireEvent.click(screen.getAllByRole('button', { name: en.addLocalServer })[0]);
    submit(screen.getByRole('dialog', { name: en.addLocalServer }), '10.0.0.5');
    await waitFor(() => expect(getToasts().at(-1)?.title).toBe(en.addLocalServerDuplicate));
    expect(store.favorites).toEqual(['10.0.0.5:27015']);
  });

  it.each([
    ['an address that does not parse', '1.2.3.4:5:6', () => null, en.invalidAddressFormat],
    [
      'a failed query',
      '10.0.0.6:27015',
      () => failedQueryResult('10.0.0.6', '27015', 'Failed to receive: timed out'),
      'Failed to receive: timed out',
    ],
    [
      'a failure without text',
      '10.0.0.6:27015',
      () => failedQueryResult('10.0.0.6', '27015', ''),
      'Failed to query server',
    ],
  ])('shows %s and stays open', async (_case, text, answer, message) => {
    installTestBridge(answer);
    renderTab();
    const dialog = await openDialog();
    submit(dialog, text);
    expect((await within(dialog).findByRole('alert')).textContent).toBe(message);
    expect(store.favorites).toEqual([]);
  });

  it('keeps submit off while the field is blank and shows both sample addresses', async () => {
    renderTab();
    const dialog = await openDialog();
    const field = within(dialog).getByRole('textbox');
    expect(field.getAttribute('placeholder')).toMatch(/^192\.168\.1\.1:27015 \/ \S+:27015$/);
    fireEvent.change(field, { target: { value: '   ' } });
    expect(within(dialog).getByRole('button', { name: en.addLocalServer }).hasAttribute('disabled')).toBe(true);
    fireEvent.click(screen.getByTestId('add-local-backdrop'));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
