import { act, cleanup, configure, fireEvent, screen, within } from '@testing-library/react';
import { scaled } from '../../../test-timeouts';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { saveApiBaseUrl } from '../../core/api/config';
import { startSite, useShellHttp, type SampleSite } from '../../core/api/test-site';
import { setApiToken } from '../../core/api/token-store';
import { clearLog, getLogEntries } from '../../core/log/operation-log';
import { useFakeTimeouts } from '../../core/test/test-clock';
import { getToasts } from '../../core/toast/toast-queue';
import { loadOpener } from '../../shell/services';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import { renderWithStore } from '../list-controls/test-providers';
import { readServerRecord, type ServerRecord } from '../../core/records/server-record';
import { pageNavigation } from '../steam/open-steam-link';
import { formatPlayerDuration } from './format-player-duration';
import { COPIED_MS, ServerDetailModal, type ServerDetailModalProps } from './server-detail-modal';

vi.mock('../../shell/services', () => ({ loadHttp: vi.fn(), loadOpener: vi.fn() }));

// The sample site answers slower while the whole suite runs on a busy machine.
configure({ asyncUtilTimeout: scaled(5000) });
vi.setConfig({ testTimeout: scaled(15_000) });

let site: SampleSite;
beforeAll(async () => {
  site = await startSite({ count: 40 });
});
afterAll(async () => {
  // Panels of the last test may still be loading; let them finish before the site goes.
  await new Promise((r) => setTimeout(r, 300));
  await site.close();
});

beforeEach(() => {
  site.control.reset();
  localStorage.clear();
  saveApiBaseUrl(site.url);
  useShellHttp();
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
  clearLog();
});
afterEach(() => {
  cleanup();
  removeTestBridge();
});

const sampleServer = (
  test: (raw: Record<string, unknown>, index: number) => boolean,
  changes: Record<string, unknown> = {},
): ServerRecord => {
  const raw = site.control.servers().find((s, i) => 'ip' in s && test(s, i));
  if (!raw) throw new Error('no such sample server');
  return readServerRecord({ ...raw, ...changes });
};
const withId = (changes: Record<string, unknown> = {}) =>
  sampleServer((s) => s.ID !== undefined && Number(s.players) > 0 && s.display_address === s.ip, changes);
const withoutId = (changes: Record<string, unknown> = {}) =>
  sampleServer((s) => s.ID === undefined && Number(s.players) > 0, changes);

const paths = () => site.control.requests().map((r) => `${r.method} ${r.path}`);
const settle = () => act(() => new Promise((r) => setTimeout(r, 150)));

function open(server: ServerRecord, props: Partial<ServerDetailModalProps> = {}) {
  const onClose = vi.fn();
  return { onClose, ...renderWithStore(<ServerDetailModal server={server} onClose={onClose} {...props} />) };
}

/** A caller that unmounts the dialog on `onClose`, as the servers tab does. */
function Opener({ server }: { server: ServerRecord }) {
  const [shown, setShown] = useState(true);
  return shown ? <ServerDetailModal server={server} onClose={() => setShown(false)} /> : null;
}

describe('requests when the dialog opens', () => {
  it('asks for players and the chart by ID, and everything else by ip and port', async () => {
    const server = withId({ version: '' });
    const ipPort = `${server.ip}:${server.port}`;
    open(server);
    const expected = [
      `GET /api/server/${ipPort}/a2s-debug`,
      `GET /api/server/${ipPort}/info`,
      `GET /api/server/${ipPort}/maphistory?page=1&per_page=5`,
      `GET /api/server/${server.ID}/players`,
      `GET /api/server/${server.ID}/stats?period=24h`,
    ].sort();
    await vi.waitFor(() => expect(paths().sort()).toEqual(expected), { timeout: scaled(5000) });
    await screen.findByText('Total Queries');
    await settle();
    expect(paths().sort()).toEqual(expected);
    await screen.findByText(/^1\.\d/);
    const version = within(screen.getByText('Version').parentElement!).getByRole('definition');
    expect(version.textContent).toMatch(/^1\.\d/);
  });

  it('uses ip and port for a record without ID, and keeps a version it already has', async () => {
    const server = withoutId();
    open(server);
    const ipPort = `${server.ip}:${server.port}`;
    await vi.waitFor(
      () =>
        expect(paths()).toEqual(
          expect.arrayContaining([`GET /api/server/${ipPort}/players`, `GET /api/server/${ipPort}/stats?period=24h`]),
        ),
      { timeout: scaled(5000) },
    );
    await screen.findByText('Total Queries');
    await settle();
    expect(paths().some((p) => p.endsWith('/info'))).toBe(false);
  });

  it('sends no players request for an empty server and shows no players section', async () => {
    open(withId({ players: 0, bots: 0 }));
    await screen.findByText('Total Queries');
    await settle();
    expect(paths().some((p) => p.includes('/players'))).toBe(false);
    expect(screen.queryByRole('region', { name: 'Online Players' })).toBeNull();
  });

  it.each<[string, Record<string, unknown>, boolean]>([
    ['with an ID but no port, shows only the chart', { port: 0, Port: 0 }, true],
    ['without ID and ip, shows none of the panels', { ID: null, ip: '', Addr: '' }, false],
  ])('a record %s', async (_name, changes, chart) => {
    open(withId({ ...changes, players: 0 }));
    await settle();
    expect(paths().some((p) => /maphistory|a2s-debug|\/info/.test(p))).toBe(false);
    expect(paths().some((p) => p.includes('/stats'))).toBe(chart);
    expect(screen.queryByText('Map History')).toBeNull();
  });
});

describe('players', () => {
  it('leaves out unnamed players and formats play time the site did not', async () => {
    const server = withId();
    site.control.setRules([
      {
        path: `/api/server/${server.ID}/players`,
        status: 200,
        body: {
          players: [
            { Name: 'Unknown', Score: 1 },
            { Name: 'kiwi', Score: 12, Duration: 3725 },
            { name: 'ghost', score: 3, Duration: 30, DurationStr: '0h 0m' },
          ],
        },
      },
    ]);
    open(server);
    const list = within(await screen.findByRole('region', { name: 'Online Players' }));
    const rows = (await list.findAllByRole('listitem')).map((li) => li.textContent);
    expect(rows).toEqual(['Kkiwi121h 2m', 'Gghost30h 0m']);
    expect(formatPlayerDuration(59)).toBe('0m');
  });

  it('shows the loading state from its first frame, not the empty-list texts before the answer', async () => {
    // Every text the document ever held, nodes added and removed alike: a frame that was shown
    // and replaced at once still leaves its nodes here.
    const seen: string[] = [];
    const observer = new MutationObserver((records) => {
      for (const record of records)
        for (const node of [...record.addedNodes, ...record.removedNodes]) seen.push(node.textContent ?? '');
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
    const server = withId();
    site.control.setRules([
      { path: `/api/server/${server.ID}/players`, status: 200, delayMs: 200, body: { players: [{ name: 'kiwi' }] } },
    ]);
    open(server);
    const section = within(screen.getByRole('region', { name: 'Online Players' }));
    expect(section.getByText('Loading...')).toBeTruthy();
    await section.findByText('kiwi');
    observer.disconnect();
    expect(seen.filter((text) => /Unable to get player list|Login to view full player info/.test(text))).toEqual([]);
  });

  it('believes the site about sign-in: no badge and the hint under an empty list, even with a token', async () => {
    setApiToken('sample-token');
    const server = withId();
    site.control.setRules([
      { path: `/api/server/${server.ID}/players`, status: 200, body: { players: null, is_authenticated: false } },
    ]);
    open(server, { isCloudFavorite: true });
    const section = within(await screen.findByRole('region', { name: 'Online Players' }));
    await section.findByText('Unable to get player list');
    expect(section.getByText('Login to view full player info')).toBeTruthy();
    expect(section.queryByText(/Authenticated/)).toBeNull();
    // The cloud box follows the same hint.
    expect(screen.queryByText('Cloud Favorites')).toBeNull();
  });

  it('shows full names for a signed-in site account', async () => {
    setApiToken('sample-token');
    open(withId(), { isCloudFavorite: false });
    const section = within(await screen.findByRole('region', { name: 'Online Players' }));
    await section.findByText('Authenticated - showing full player names');
    expect(section.queryByText('Login to view full player info')).toBeNull();
  });
});

describe('cloud favourite', () => {
  it('shows no box without a stored token and asks nothing', async () => {
    open(withId(), { isCloudFavorite: true });
    await settle();
    expect(screen.queryByText('Cloud Favorites')).toBeNull();
    expect(paths().some((p) => p.includes('/favorites/'))).toBe(false);
  });

  it('removes a cloud favourite, then closes, then tells the caller', async () => {
    setApiToken('sample-token');
    const server = withoutId();
    const order: string[] = [];
    site.control.setRules([{ path: '/api/favorites/remove', status: 200, body: { success: true } }]);
    const onClose = vi.fn(() =>
      order.push(`close after ${paths().filter((p) => p.includes('/favorites/remove')).length} removal`),
    );
    const onFavoriteRemoved = vi.fn(() => order.push('removed'));
    renderWithStore(
      <ServerDetailModal server={server} onClose={onClose} isCloudFavorite onFavoriteRemoved={onFavoriteRemoved} />,
    );

    const user = userEvent.setup();
    // The box offers the removal at once, without asking the site.
    await screen.findByText('Cloud Favorites');
    await user.click(screen.getAllByRole('button', { name: 'Remove from favorites' }).find((b) => !b.title)!);
    const confirm = await screen.findByRole('dialog', { name: 'Remove Favorite?' });
    expect(confirm.textContent).toContain(server.name);
    await user.click(within(confirm).getByRole('button', { name: 'Remove from favorites' }));
    await vi.waitFor(() => expect(onFavoriteRemoved).toHaveBeenCalledOnce(), { timeout: scaled(5000) });
    expect(order).toEqual(['close after 1 removal', 'removed']);
    expect(paths().some((p) => p.includes('/favorites/check'))).toBe(false);
    const body = JSON.parse(site.control.requests().find((r) => r.path === '/api/favorites/remove')!.body);
    expect(body).toEqual({ server_ip: server.ip, server_port: String(server.port) });
  });

  it('keeps the confirmation open for another try when the removal fails', async () => {
    setApiToken('sample-token');
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    site.control.setRules([{ path: '/api/favorites/remove', status: 404, body: { success: false } }]);
    const { onClose } = open(withoutId(), { isCloudFavorite: true });
    fireEvent.click(screen.getByTitle('Remove from favorites'));
    const confirm = screen.getByRole('dialog', { name: 'Remove Favorite?' });
    fireEvent.click(within(confirm).getByRole('button', { name: 'Remove from favorites' }));
    await vi.waitFor(() => expect(error.mock.calls.some((c) => c[0] === 'Failed to remove favorite:')).toBe(true), {
      timeout: scaled(5000),
    });
    expect(screen.getByRole('dialog', { name: 'Remove Favorite?' })).toBeTruthy();
    expect(within(confirm).getByRole('button', { name: 'Remove from favorites' })).toHaveProperty('disabled', false);
    expect(onClose).not.toHaveBeenCalled();

    fireEvent.click(within(confirm).getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog', { name: 'Remove Favorite?' })).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('checks the state when opened from the list and adds without notes', async () => {
    setApiToken('sample-token');
    // The sample account's favourites are the first twelve servers.
    const server = sampleServer((s, i) => i >= 12 && s.ID === undefined, { players: 0 });
    // Small answers for the panels keep the dialog light for the role queries below.
    site.control.setRules([{ path: '/api/server/*', status: 200, body: {} }]);
    const onFavoriteRemoved = vi.fn();
    open(server, { onFavoriteRemoved });
    const add = await screen.findByRole('button', { name: 'Add to Favorites' });
    expect(paths()).toContain(`GET /api/favorites/check?ip=${server.ip}&port=${server.port}`);
    fireEvent.click(add);
    await screen.findByRole('button', { name: 'Remove from favorites' });
    expect(onFavoriteRemoved).toHaveBeenCalledOnce();
    const body = JSON.parse(site.control.requests().find((r) => r.path === '/api/favorites/add')!.body);
    expect(body).toEqual({
      server_ip: server.ip,
      server_port: String(server.port),
      server_name: server.name,
      notes: '',
    });
  });

  it('names a record built with empty texts as a site record without them', async () => {
    setApiToken('sample-token');
    // Not the server the test above added: the sample account keeps what was added.
    const taken = sampleServer((s, i) => i >= 12 && s.ID === undefined);
    const server = sampleServer((s, i) => i >= 12 && s.ID === undefined && s.ip !== taken.ip, { players: 0 });
    const built: ServerRecord = { ...server, name: '', map_name: '' };
    delete built.Name;
    delete built.Map;
    site.control.setRules([{ path: '/api/server/*', status: 200, body: {} }]);
    open(built);
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByRole('heading', { level: 2 }).textContent).toBe('Unknown Server');
    expect(within(dialog).getByText('Map').nextSibling?.textContent).toBe('Unknown');
    fireEvent.click(await screen.findByRole('button', { name: 'Add to Favorites' }));
    await screen.findByRole('button', { name: 'Remove from favorites' });
    const body = JSON.parse(site.control.requests().find((r) => r.path === '/api/favorites/add')!.body);
    expect(body.server_name).toBe('Unknown Server');
  });
});

describe('closing', () => {
  it('closes on Escape together with a map session dialog opened over it', async () => {
    renderWithStore(<Opener server={withId({ players: 0 })} />);
    const [current] = await screen.findAllByRole('button', { name: /当前/ });
    fireEvent.click(current);
    expect(screen.getAllByRole('dialog')).toHaveLength(2);
    fireEvent.keyDown(screen.getAllByRole('dialog')[1], { key: 'Escape' });
    expect(screen.queryAllByRole('dialog')).toHaveLength(0);
  });

  it('keeps one Escape listener while its caller renders again with a new onClose', async () => {
    // In a browser an Escape's first listener (the dialog over this one) lets React run pending
    // effects before the next: a listener taken off and put back there misses that Escape.
    const added = vi.spyOn(window, 'addEventListener');
    const keydownListeners = () => added.mock.calls.filter(([type]) => type === 'keydown').length;
    let rerender = () => {};
    function Ticking({ server }: { server: ServerRecord }) {
      const [shown, setShown] = useState(true);
      const [, setTick] = useState(0);
      rerender = () => setTick((n) => n + 1);
      return shown ? <ServerDetailModal server={server} onClose={() => setShown(false)} /> : null;
    }
    renderWithStore(<Ticking server={withId({ players: 0 })} />);
    await screen.findAllByRole('button', { name: /当前/ });
    const before = keydownListeners();
    for (let i = 0; i < 3; i++) act(() => rerender());
    expect(keydownListeners()).toBe(before);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(screen.queryAllByRole('dialog')).toHaveLength(0);
  });

  it('closes only the dialog on top for a click beside it', async () => {
    const { onClose } = open(withId({ players: 0 }));
    const [current] = await screen.findAllByRole('button', { name: /当前/ });
    fireEvent.click(current);
    const backdrops = document.querySelectorAll('[data-modal-backdrop]');
    fireEvent.click(backdrops[backdrops.length - 1]);
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(document.querySelector('[data-modal-backdrop]')!);
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('closes the auto-join dialog beside it alone, and both with Escape', async () => {
    renderWithStore(<Opener server={withId({ players: 0 })} />);
    fireEvent.click(screen.getByRole('button', { name: 'Auto-Join' }));
    expect(screen.getAllByRole('dialog')).toHaveLength(2);
    fireEvent.click(screen.getByTestId('auto-join-backdrop'));
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name: 'Auto-Join' }));
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(screen.queryAllByRole('dialog')).toHaveLength(0);
  });
});

describe('join and copy', () => {
  it("joins the record's ip, not the shown host, through the system's handler and logs nothing", async () => {
    installTestBridge();
    const openUrl = vi.fn().mockResolvedValue(undefined);
    vi.mocked(loadOpener).mockResolvedValue({ openUrl } as never);
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    const server = withId({ display_address: 'play.example.org:27099', game_id: 730 });
    open(server);
    fireEvent.click(screen.getByRole('button', { name: 'Join Server' }));
    await vi.waitFor(() => expect(openUrl).toHaveBeenCalledOnce(), { timeout: scaled(5000) });
    expect(openUrl).toHaveBeenCalledWith(`steam://rungame/730/76561202255233023/+connect ${server.ip}:${server.port}`);
    expect(assign).not.toHaveBeenCalled();
    expect(getLogEntries().filter((e) => e.tag === 'Join')).toEqual([]);
    expect(screen.getByText(`play.example.org:${server.port}`)).toBeTruthy();
  });

  it.each<[string, boolean]>([
    ['when the handler fails', true],
    ['outside the program', false],
  ])('navigates the page %s', async (_name, inShell) => {
    if (inShell) installTestBridge();
    vi.mocked(loadOpener).mockResolvedValue({ openUrl: vi.fn().mockRejectedValue(new Error('no handler')) } as never);
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    const server = withId({ game: 'Team Fortress 2', game_id: 440 });
    open(server);
    fireEvent.click(screen.getByRole('button', { name: 'Join Server' }));
    await vi.waitFor(() => expect(assign).toHaveBeenCalledWith(`steam://connect/${server.ip}:${server.port}`), {
      timeout: scaled(5000),
    });
    expect(error.mock.calls.some((c) => c[0] === 'Failed to open Steam:')).toBe(inShell);
    expect(getLogEntries().filter((e) => e.tag === 'Join')).toEqual([]);
  });

  it('builds no link from an address that is not a plain host', async () => {
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    open(withId({ ip: '127.0.0.1 +exec evil', players: 0 }));
    fireEvent.click(screen.getByRole('button', { name: 'Join Server' }));
    await act(() => Promise.resolve());
    expect(assign).not.toHaveBeenCalled();
    expect(getToasts().at(-1)).toMatchObject({
      type: 'error',
      title: 'Invalid address format. Use IP:Port or domain:port (e.g. 192.168.1.1:27015)',
    });
  });

  it('copies the address text and shows it for two seconds', async () => {
    userEvent.setup();
    const server = withId({ players: 0 });
    open(server);
    const copy = screen.getByRole('button', { name: 'Copy Address' });
    useFakeTimeouts();
    await act(async () => {
      fireEvent.click(copy);
    });
    expect(await navigator.clipboard.readText()).toBe(`${server.ip}:${server.port}`);
    expect(copy.className).toContain('bg-emerald-500');
    act(() => vi.advanceTimersByTime(COPIED_MS - 1));
    expect(copy.className).toContain('bg-emerald-500');
    act(() => vi.advanceTimersByTime(1));
    expect(copy.className).not.toContain('bg-emerald-500');
  });
});

describe('site texts', () => {
  it('shows names, maps and notes as text, never as markup', async () => {
    const server = withId({
      name: '<img src=x onerror="window.__pwned=1">',
      map_name: '<b>de_dust2</b>',
      comments: '<script>x()</script>\nline two',
      players: 0,
    });
    open(server);
    const dialog = screen.getAllByRole('dialog')[0];
    expect(dialog.querySelector('img, b, script')).toBeNull();
    expect(within(dialog).getByRole('heading', { level: 2 }).textContent).toBe(server.name);
    expect(dialog.textContent).toContain('<b>de_dust2</b>');
    expect(dialog.textContent).toContain('<script>x()</script>');
  });
});
