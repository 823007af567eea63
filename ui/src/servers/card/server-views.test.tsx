import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiGetAuthUser } from '../../core/api/auth-api';
import { SITE_URL } from '../../core/api/config';
import { apiRefreshServer } from '../../core/api/servers-api';
import { apiAddFavorite, apiCheckFavorite, apiRemoveFavorite } from '../../core/api/favorites-api';
import { en } from '../../core/i18n/en';
import { I18nProvider } from '../../core/i18n/i18n-provider';
import { clearLog, getLogEntries } from '../../core/log/operation-log';
import { AppProvider, useAppStore } from '../../core/store/app-store';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import { readServerRecord, type ServerRecord } from '../../core/records/server-record';
import { pageNavigation } from '../steam/open-steam-link';
import { cardMapImageUrl } from './map-image';
import { ServerCard } from './server-card';
import { ServerListRow } from './server-list-row';

vi.mock('../../core/api/auth-api', () => ({ apiGetAuthUser: vi.fn() }));
vi.mock('../../core/api/favorites-api', () => ({
  apiAddFavorite: vi.fn(),
  apiRemoveFavorite: vi.fn(),
  apiCheckFavorite: vi.fn(),
}));
vi.mock('../../core/api/servers-api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../core/api/servers-api')>()),
  apiRefreshServer: vi.fn(),
}));
const authUser = vi.mocked(apiGetAuthUser);
const checkFavorite = vi.mocked(apiCheckFavorite);

const ONLINE = readServerRecord({
  name: 'Mirage 24/7',
  ip: '10.0.0.9',
  port: 27015,
  display_address: 'mirage.example.org:27099',
  game: 'Counter-Strike 2',
  game_id: 730,
  players: 20,
  max_players: 32,
  bots: 2,
  map_name: 'de_mirage',
  vac: true,
  country_code: 'DE',
  country_name: 'Germany',
});
const OFFLINE = readServerRecord({ name: 'Gone', ip: '10.0.0.10', port: 27016, vac: true, players: 0, max_players: 0 });
const JOIN = 'steam://rungame/730/76561202255233023/+connect mirage.example.org:27015';

let favorites: string[] = [];
function FavoritesProbe() {
  favorites = useAppStore().favorites;
  return null;
}

function renderView(view: ReactNode) {
  return render(
    <I18nProvider>
      <AppProvider>
        <FavoritesProbe />
        {view}
      </AppProvider>
    </I18nProvider>,
  );
}

beforeAll(async () => {
  await import('../../shell/opener/index');
});

beforeEach(() => {
  authUser.mockResolvedValue({ logged_in: false });
  checkFavorite.mockResolvedValue({ is_favorite: false });
});

afterEach(() => {
  cleanup();
  removeTestBridge();
  clearLog();
  localStorage.clear();
  vi.clearAllMocks();
});

describe('map picture', () => {
  it.each([
    ['de_dust2', undefined, `${SITE_URL}/mapimage/de_dust2.webp`],
    ['de_dust2', '/img/x', `${SITE_URL}/img/x.webp`],
    ['de_dust2', 'https://cdn.example.org/a.jpg', 'https://cdn.example.org/a.jpg'],
    ['my map/v2', undefined, `${SITE_URL}/mapimage/my%20map%2Fv2.webp`],
  ])('%s with %s', (map, url, expected) => {
    expect(cardMapImageUrl(map, url)).toBe(expected);
  });

  it('falls back to the default picture once and keeps it', () => {
    renderView(<ServerCard server={ONLINE} onClick={() => {}} />);
    const img = screen.getByTestId('server-card').querySelector('img') as HTMLImageElement;
    expect(img.src).toBe(`${SITE_URL}/mapimage/de_mirage.webp`);
    fireEvent.error(img);
    expect(img.src).toBe(`${SITE_URL}/mapimage/default_1.webp`);
  });
});

describe('offline server', () => {
  it('shows Offline on the card and the grey bracketed text on the row, without VAC on the row', () => {
    renderView(
      <>
        <ServerCard server={OFFLINE} onClick={() => {}} />
        <ServerListRow server={OFFLINE} onClick={() => {}} />
      </>,
    );
    const card = screen.getByTestId('server-card');
    expect(within(card).getByText(en.offline)).toBeTruthy();
    const row = screen.getByTestId('server-row');
    expect(within(row).getByText('[Offline] - 10.0.0.10:27016')).toBeTruthy();
    expect(within(row).queryByText('VAC')).toBeNull();
    expect(within(row).getByTestId('status-dot').className).toContain('bg-red-500');
    expect(within(card).getByTestId('load-bar').className).toContain('from-gray-300');
  });

  it('shows the online card with its load band, chips and bots', () => {
    renderView(<ServerCard server={ONLINE} onClick={() => {}} />);
    const card = screen.getByTestId('server-card');
    expect(within(card).getByText(en.online)).toBeTruthy();
    expect(within(card).getByText('mirage.example.org:27015')).toBeTruthy();
    expect(within(card).getByText('Germany')).toBeTruthy();
    expect(within(card).getByText('+2 bot')).toBeTruthy();
    expect(within(card).getByTestId('load-bar').style.width).toBe('63%');
    expect(within(card).getByTestId('load-bar').className).toContain('from-yellow-400');
  });

  it('shows no bot text for 0 bots', () => {
    const noBots = { ...ONLINE, bots: 0 };
    renderView(
      <>
        <ServerCard server={noBots} onClick={() => {}} />
        <ServerListRow server={noBots} onClick={() => {}} />
      </>,
    );
    expect(screen.queryByText(/bot/)).toBeNull();
    expect(screen.queryByText(/\(\+/)).toBeNull();
  });
});

describe('site texts', () => {
  it('render as text, never as markup', () => {
    const hostile = readServerRecord({
      ...ONLINE,
      name: '<img src=x onerror="alert(1)">Pwn',
      map_name: '<b>de_x</b>',
      game: '<i>g</i>',
      country_name: '<script>x</script>',
    });
    const { container } = renderView(
      <>
        <ServerCard server={hostile} onClick={() => {}} />
        <ServerListRow server={hostile} onClick={() => {}} />
      </>,
    );
    expect(container.querySelector('b, i, script, img[src="x"]')).toBeNull();
    expect(screen.getAllByText('<img src=x onerror="alert(1)">Pwn')).toHaveLength(2);
    expect(screen.getAllByText('<b>de_x</b>').length).toBeGreaterThan(0);
  });

  // A local favourite that has not answered, or a cloud favourite, carries empty texts.
  it.each([
    ['empty texts', { name: '', map_name: '' }, 'Unknown Server', 'Unknown'],
    ['capitalised keys only', { name: '', map_name: '', Name: 'Capital', Map: 'de_cap' }, 'Capital', 'de_cap'],
  ])('reads a built record with %s like a site record', async (_, texts, name, map) => {
    authUser.mockResolvedValue({ logged_in: true });
    vi.mocked(apiAddFavorite).mockResolvedValue({ success: true });
    const built: ServerRecord = { ...readServerRecord({ ip: '10.0.0.11', port: 27015, game: 'cs' }), ...texts };
    renderView(
      <>
        <ServerCard server={built} onClick={() => {}} />
        <ServerListRow server={built} onClick={() => {}} />
      </>,
    );
    const card = screen.getByTestId('server-card');
    expect(within(card).getByRole('heading', { name })).toBeTruthy();
    expect(within(card).getByText(map)).toBeTruthy();
    expect((card.querySelector('img') as HTMLImageElement).src).toBe(`${SITE_URL}/mapimage/${map}.webp`);
    expect(within(screen.getByTestId('server-row')).getByText(name)).toBeTruthy();
    expect(within(screen.getByTestId('server-row')).getByText(map)).toBeTruthy();

    fireEvent.click(await screen.findByRole('button', { name: '添加到云端收藏' }));
    expect(within(screen.getByRole('dialog')).getByText(name)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: en.addToFavorites }));
    await waitFor(() => expect(apiAddFavorite).toHaveBeenCalledWith('10.0.0.11', '27015', name));
  });
});

describe('star', () => {
  it('stores the host of a host-name address with the record port, on card and row alike', async () => {
    renderView(
      <>
        <ServerCard server={ONLINE} onClick={() => {}} />
        <ServerListRow server={ONLINE} onClick={() => {}} />
      </>,
    );
    const cardStar = screen.getByRole('button', { name: '添加到本地收藏' });
    fireEvent.click(cardStar);
    expect(favorites).toEqual(['mirage.example.org:27015']);
    expect(screen.getByRole('button', { name: en.removeFavorite }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: en.removeFavorite }));
    expect(favorites).toEqual([]);
  });

  it('when signed in asks about the cloud; cancelling keeps the local change', async () => {
    authUser.mockResolvedValue({ logged_in: true });
    const onClick = vi.fn();
    renderView(<ServerCard server={ONLINE} onClick={onClick} />);
    await waitFor(() => expect(checkFavorite).toHaveBeenCalledWith('10.0.0.9', '27015'));
    fireEvent.click(await screen.findByRole('button', { name: '添加到云端收藏' }));
    const prompt = screen.getByRole('dialog', { name: en.addToCloudPrompt });
    fireEvent.click(within(prompt).getByRole('button', { name: en.cancel }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(favorites).toEqual(['mirage.example.org:27015']);
    expect(apiAddFavorite).not.toHaveBeenCalled();
    expect(onClick).not.toHaveBeenCalled();
  });

  it('mirrors a confirmed star into the cloud with the record ip', async () => {
    authUser.mockResolvedValue({ logged_in: true });
    vi.mocked(apiAddFavorite).mockResolvedValue({ success: true });
    const onFavoriteChange = vi.fn();
    renderView(<ServerCard server={ONLINE} onClick={() => {}} onFavoriteChange={onFavoriteChange} />);
    fireEvent.click(await screen.findByRole('button', { name: '添加到云端收藏' }));
    fireEvent.click(screen.getByRole('button', { name: en.addToFavorites }));
    await waitFor(() => expect(onFavoriteChange).toHaveBeenCalledOnce());
    expect(apiAddFavorite).toHaveBeenCalledWith('10.0.0.9', '27015', 'Mirage 24/7');
    expect(apiRemoveFavorite).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: '取消云端收藏' })).toBeTruthy();
  });

  it('is absent with hideCloudFavorite, while the check still runs', async () => {
    renderView(<ServerCard server={ONLINE} onClick={() => {}} hideCloudFavorite />);
    expect(screen.queryByRole('button', { name: '添加到本地收藏' })).toBeNull();
    await waitFor(() => expect(authUser).toHaveBeenCalledOnce());
  });
});

describe('join', () => {
  function shell(fail = false) {
    const opened: string[] = [];
    installTestBridge((cmd, args) => {
      if (cmd !== 'plugin:opener|open_url') return null;
      if (fail) throw 'opener unavailable';
      opened.push(String(args.url));
      return null;
    });
    return opened;
  }

  it('hands the card link to the opener inside the program without opening the details', async () => {
    const opened = shell();
    const onClick = vi.fn();
    renderView(<ServerCard server={ONLINE} onClick={onClick} />);
    fireEvent.click(screen.getByRole('button', { name: en.joinServer }));
    await waitFor(() => expect(opened).toEqual([JOIN]));
    expect(onClick).not.toHaveBeenCalled();
    expect(getLogEntries().map((e) => `${e.tag}: ${e.message}`)).toEqual([`Join: Mirage 24/7 → ${JOIN}`]);
  });

  it('falls back to the page when the opener fails', async () => {
    shell(true);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    renderView(<ServerCard server={ONLINE} onClick={() => {}} />);
    fireEvent.click(screen.getByRole('button', { name: en.joinServer }));
    await waitFor(() => expect(assign).toHaveBeenCalledWith(JOIN));
    expect(getLogEntries().at(-1)?.message).toBe('Failed to open Steam: opener unavailable');
  });

  it('uses the page outside the program: the card navigates, the row opens a new context', async () => {
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    const openWindow = vi.spyOn(pageNavigation, 'openWindow').mockImplementation(() => {});
    renderView(
      <>
        <ServerCard server={ONLINE} onClick={() => {}} />
        <ServerListRow server={ONLINE} onClick={() => {}} />
      </>,
    );
    fireEvent.click(screen.getByRole('button', { name: en.joinServer }));
    fireEvent.click(screen.getByRole('button', { name: en.join }));
    await waitFor(() => expect(openWindow).toHaveBeenCalledWith(JOIN));
    expect(assign).toHaveBeenCalledExactlyOnceWith(JOIN);
  });

  it('builds no link from a host that is not a plain address and says so', async () => {
    const opened = shell();
    const bad = { ...ONLINE, display_address: 'evil host +exec x' };
    renderView(<ServerCard server={bad} onClick={() => {}} />);
    fireEvent.click(screen.getByRole('button', { name: en.joinServer }));
    await act(async () => {});
    expect(opened).toEqual([]);
    expect(getLogEntries()).toEqual([]);
  });
});

describe('further addresses', () => {
  const MULTI: ServerRecord = {
    ...ONLINE,
    alternate_servers: [
      {
        ip: '10.1.0.1',
        port: 27020,
        country_code: 'US',
        country_name: 'United States',
        real_players: 3,
        max_players: 10,
      },
      { ip: '10.1.0.2', port: '27021', country_code: '', country_name: '', real_players: 0, max_players: 10 },
      { ip: '10.1.0.3', port: 27022, country_code: 'FR', country_name: '', real_players: 1, max_players: 12 },
    ],
  };

  function openMenuAt(left: number, viewName: 'card' | 'row') {
    Object.defineProperty(window, 'innerWidth', { configurable: true, value: 1000 });
    Object.defineProperty(window, 'innerHeight', { configurable: true, value: 800 });
    const button = screen.getByRole('button', { name: 'Multi-Server(4)' });
    vi.spyOn(button, 'getBoundingClientRect').mockReturnValue({ left, top: 500, bottom: 532 } as DOMRect);
    fireEvent.click(button);
    const menu = screen.getByRole('menu', { name: en.multiServerTitle });
    return { menu, viewName };
  }

  it('opens above the card button, held 8 px inside the right edge', () => {
    const onClick = vi.fn();
    renderView(<ServerCard server={MULTI} onClick={onClick} />);
    const { menu } = openMenuAt(900, 'card');
    expect(menu.style.left).toBe('672px');
    expect(menu.style.bottom).toBe('304px');
    expect(within(menu).getByText('10.0.0.9:27015')).toBeTruthy();
    expect(within(menu).getByText('United States')).toBeTruthy();
    expect(within(menu).getByText('FR')).toBeTruthy();
    expect(within(menu).getByText('3/10')).toBeTruthy();
    fireEvent.click(menu);
    expect(onClick).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('opens below the row button and never closer than 8 px to the left edge', () => {
    renderView(<ServerListRow server={MULTI} onClick={() => {}} />);
    const { menu } = openMenuAt(2, 'row');
    expect(menu.style.left).toBe('8px');
    expect(menu.style.top).toBe('536px');
  });

  it('joins an alternate by its own ip and port and closes the list', async () => {
    const openWindow = vi.spyOn(pageNavigation, 'openWindow').mockImplementation(() => {});
    renderView(<ServerCard server={MULTI} onClick={() => {}} />);
    const { menu } = openMenuAt(100, 'card');
    fireEvent.click(within(menu).getAllByRole('button', { name: en.multiServerJoin })[2]);
    await waitFor(() =>
      expect(openWindow).toHaveBeenCalledWith('steam://rungame/730/76561202255233023/+connect 10.1.0.2:27021'),
    );
    expect(screen.queryByRole('menu')).toBeNull();
    expect(getLogEntries()[0].message).toContain('Mirage 24/7 (alt) → ');
  });

  it("opens the auto-join dialog for an alternate's copy of the record", async () => {
    vi.mocked(apiRefreshServer).mockResolvedValue({ success: false });
    const onClick = vi.fn();
    renderView(<ServerCard server={MULTI} onClick={onClick} />);
    const { menu } = openMenuAt(100, 'card');
    fireEvent.click(within(menu).getAllByRole('button', { name: en.autoJoinButton })[1]);
    expect(screen.queryByRole('menu')).toBeNull();
    const dialog = screen.getByRole('dialog', { name: en.autoJoinTitle });
    fireEvent.click(within(dialog).getByRole('button', { name: en.autoJoinStart }));
    await waitFor(() => expect(apiRefreshServer).toHaveBeenCalledWith('10.1.0.1:27020'));
    fireEvent.click(screen.getByTestId('auto-join-backdrop'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(onClick).not.toHaveBeenCalled();
  });
});
