import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadHttp } from '../../shell/services';
import { clearLog, getLogEntries } from '../log/operation-log';
import { useFakeTimeouts } from '../test/test-clock';
import { silentServiceAnswer } from '../../shell/http/test-silent-service';
import {
  apiLogout,
  apiGetAuthUser,
  discordLoginUrl,
  googleLoginUrl,
  LOGOUT_TIMEOUT_MS,
  steamLoginUrl,
  vornLoginUrl,
} from './auth-api';
import { CLIENT_USER_AGENT, saveApiBaseUrl } from './config';
import {
  apiAddFavorite,
  apiCheckFavorite,
  apiGetAllFavorites,
  apiGetFavorites,
  apiRemoveFavorite,
  apiUpdateFavoriteOrder,
  MAX_FAVORITE_PAGES,
} from './favorites-api';
import {
  apiGetA2sDebug,
  apiGetCategories,
  apiGetMapHistory,
  apiGetServerInfo,
  apiGetServerPlayers,
  apiGetServers,
  apiGetServersByCategory,
  apiGetServerStats,
  apiGetStats,
  apiRefreshServer,
  apiSearchServers,
} from './servers-api';
import { clearApiToken, getApiToken, setApiToken } from './token-store';
import { lastRequest, startSite, useShellHttp, withoutShell, type SampleSite } from './test-site';

vi.mock('../../shell/services', () => ({ loadHttp: vi.fn() }));

const TOKEN = 'sample-token';
let site: SampleSite;
beforeAll(async () => {
  site = await startSite({ count: 300, servers: ['127.0.0.1:27015'], favorites: 250, omitTotalPages: true });
});
afterAll(() => site.close());

beforeEach(() => {
  site.control.reset();
  clearLog();
  setApiToken(TOKEN);
  saveApiBaseUrl(site.url);
  useShellHttp();
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

describe('endpoint wrappers', () => {
  const id = '127.0.0.1:27015';
  it.each<[string, () => Promise<unknown>, string, string, unknown?]>([
    ['servers', () => apiGetServers(), 'GET', '/api/servers?region=all'],
    [
      'servers of a game',
      () => apiGetServers('cn', 3, 50, 'csgo'),
      'GET',
      '/api/servers?region=cn&page=3&per_page=50&game=csgo',
    ],
    [
      'search',
      () => apiSearchServers('dust 2', 'all', 1, 20, 'all'),
      'GET',
      '/api/servers/search?q=dust%202&region=all&page=1&per_page=20',
    ],
    [
      'by category',
      () => apiGetServersByCategory('Zombie Escape', 'global', 1, 20, 'cs2'),
      'GET',
      '/api/servers/by-category?category=Zombie%20Escape&region=global&page=1&per_page=20&game=cs2',
    ],
    ['stats', () => apiGetStats(), 'GET', '/api/stats'],
    ['info', () => apiGetServerInfo(id), 'GET', `/api/server/${id}/info`],
    ['players by site id', () => apiGetServerPlayers(10000), 'GET', '/api/server/10000/players'],
    ['refresh', () => apiRefreshServer(id), 'POST', `/api/server/${id}/refresh`],
    ['player counts', () => apiGetServerStats(id), 'GET', `/api/server/${id}/stats?period=24h`],
    ['player counts of a week', () => apiGetServerStats(id, '7d'), 'GET', `/api/server/${id}/stats?period=7d`],
    ['map history', () => apiGetMapHistory(id), 'GET', `/api/server/${id}/maphistory?page=1&per_page=30`],
    ['map history page', () => apiGetMapHistory(id, 2, 5), 'GET', `/api/server/${id}/maphistory?page=2&per_page=5`],
    ['query statistics', () => apiGetA2sDebug(id), 'GET', `/api/server/${id}/a2s-debug`],
    ['favourites page', () => apiGetFavorites(2, 10), 'GET', '/api/favorites/list?page=2&per_page=10'],
    [
      'favourite check',
      () => apiCheckFavorite('127.0.0.1', 27015),
      'GET',
      '/api/favorites/check?ip=127.0.0.1&port=27015',
    ],
    [
      'favourite add',
      () => apiAddFavorite('127.0.0.1', 27200, 'Mine'),
      'POST',
      '/api/favorites/add',
      { server_ip: '127.0.0.1', server_port: 27200, server_name: 'Mine', notes: '' },
    ],
    [
      'favourite remove',
      () => apiRemoveFavorite('127.0.0.1', '27200'),
      'POST',
      '/api/favorites/remove',
      { server_ip: '127.0.0.1', server_port: '27200' },
    ],
    [
      'favourite order',
      () => apiUpdateFavoriteOrder([{ server_ip: '127.0.0.1', server_port: 27015, sort_order: 3 }]),
      'POST',
      '/api/favorites/sort-order',
      [{ server_ip: '127.0.0.1', server_port: 27015, sort_order: 3 }],
    ],
  ])('%s', async (_name, call, method, path, body) => {
    await call();
    const request = lastRequest(site);
    expect([request.method, request.path]).toEqual([method, path]);
    if (body !== undefined) expect(JSON.parse(request.body)).toEqual(body);
  });

  it('answers the categories list itself, or an empty list', async () => {
    expect(await apiGetCategories()).toContain('Surf');
    site.control.setRules([{ path: '/api/categories', status: 200, body: { success: true } }]);
    expect(await apiGetCategories()).toEqual([]);
    site.control.setRules([
      { path: '/api/categories', status: 200, body: { categories: ['Surf', { name: 'KZ' }, null, 7, 'ZE'] } },
    ]);
    expect(await apiGetCategories()).toEqual(['Surf', 'ZE']);
  });

  it.each([
    ['null', null],
    ['a list', [{ logged_in: true }]],
    ['a text', 'yes'],
    ['a number', 1],
  ])('reads an account answer that is %s as signed out', async (_kind, body) => {
    site.control.setRules([{ path: '/api/auth/user', status: 200, body: JSON.stringify(body) }]);
    expect(await apiGetAuthUser()).toEqual({ logged_in: false });
  });

  it('treats every failure of the account check as signed out', async () => {
    expect(await apiGetAuthUser()).toMatchObject({ logged_in: true, user: { username: 'sample_user1' } });
    site.control.setRules([{ path: '/api/auth/user', status: 500 }]);
    expect(await apiGetAuthUser()).toEqual({ logged_in: false });
    expect(site.control.requests().filter((r) => r.path === '/api/auth/user')).toHaveLength(2);
  });
});

describe('ids from site data stay inside their path', () => {
  it.each([
    ['../../stats', '/api/server/..%2F..%2Fstats/info'],
    ['a/b', '/api/server/a%2Fb/info'],
    ['x?period=1#y', '/api/server/x%3Fperiod%3D1%23y/info'],
  ])('%j', async (id, path) => {
    await expect(apiGetServerInfo(id)).rejects.toMatchObject({ status: 404 });
    expect(lastRequest(site).path).toBe(path);
  });

  it('refuses a bare dot segment without sending anything', async () => {
    await expect(apiGetServerPlayers('..')).rejects.toThrow('Invalid path segment');
    expect(site.control.requests()).toEqual([]);
  });

  it('keeps a period inside its query value', async () => {
    await apiGetServerStats('127.0.0.1:27015', '24h&x=../y');
    expect(lastRequest(site).path).toBe('/api/server/127.0.0.1:27015/stats?period=24h%26x%3D..%2Fy');
  });
});

describe('apiGetAllFavorites', () => {
  beforeEach(() => site.control.configure({}));

  it('joins 250 favourites from three pages in page order', async () => {
    const all = await apiGetAllFavorites();
    const lists = site.control.requests().map((r) => r.path);
    expect(lists).toEqual([
      '/api/favorites/list?page=1&per_page=100',
      expect.stringMatching(/page=[23]&/),
      expect.stringMatching(/page=[23]&/),
    ]);
    expect(new Set(lists.slice(1))).toEqual(
      new Set(['/api/favorites/list?page=2&per_page=100', '/api/favorites/list?page=3&per_page=100']),
    );
    expect(all).toMatchObject({ success: true, total: 250, page: 1, per_page: 100, total_pages: 1 });
    expect(all.favorites!.map((f) => f.sort_order)).toEqual(Array.from({ length: 250 }, (_, i) => i));
  });

  it('answers a single page unchanged', async () => {
    const first = await apiGetFavorites(1, 300);
    const all = await apiGetAllFavorites(300);
    expect(all).toEqual(first);
  });

  it('skips a later page whose favourites are not a list', async () => {
    site.control.setRules([
      { path: '/api/favorites/list', query: 'page=2', status: 200, body: { favorites: { id: 1 } } },
    ]);
    const all = await apiGetAllFavorites();
    expect(all.favorites!.map((f) => f.sort_order)).toEqual([
      ...Array.from({ length: 100 }, (_, i) => i),
      ...Array.from({ length: 50 }, (_, i) => 200 + i),
    ]);
  });

  it('asks for no more than a bounded number of pages when the site names absurdly many', async () => {
    site.control.setRules([
      {
        path: '/api/favorites/list',
        query: 'page=1&',
        status: 200,
        body: { favorites: [], total: 5, total_pages: 1e9 },
      },
    ]);
    await apiGetAllFavorites();
    expect(site.control.requests().length).toBe(MAX_FAVORITE_PAGES);
  });

  it('fails as a whole when one later page fails', async () => {
    site.control.setRules([{ path: '/api/favorites/list', query: 'page=3', status: 403 }]);
    await expect(apiGetAllFavorites()).rejects.toMatchObject({ status: 403 });
  });
});

describe('sign-in addresses and logout', () => {
  it('builds the four login addresses from the current base', () => {
    saveApiBaseUrl('https://other.example');
    expect([steamLoginUrl(), googleLoginUrl(), discordLoginUrl(), vornLoginUrl()]).toEqual([
      'https://other.example/auth/steam/login?desktop=1',
      'https://other.example/auth/google/login?desktop=1',
      'https://other.example/auth/discord/login?desktop=1',
      'https://other.example/auth/vorn/login?desktop=1',
    ]);
  });

  it('forgets the token, then tells the site with the agent headers only', async () => {
    await apiLogout();
    expect(getApiToken()).toBeNull();
    const request = lastRequest(site);
    expect([request.method, request.path]).toEqual(['GET', '/auth/logout']);
    expect(request.headers['x-client-ua']).toBe(CLIENT_USER_AGENT);
    expect(request.headers.authorization).toBeUndefined();
    expect(request.headers['content-type']).toBeUndefined();
    expect(getLogEntries()).toEqual([]);
  });

  it('swallows every failure, also through the page fetch', async () => {
    withoutShell();
    const gone = await startSite();
    await gone.close();
    saveApiBaseUrl(gone.url);
    await expect(apiLogout()).resolves.toBeUndefined();
    vi.mocked(loadHttp).mockRejectedValue('refused');
    await expect(apiLogout()).resolves.toBeUndefined();
    clearApiToken();
  });

  it.each([
    [
      "the program's HTTP service",
      () => {
        const shellFetch = vi.fn((_url: string, init?: { timeout?: number }) => silentServiceAnswer(init?.timeout));
        vi.mocked(loadHttp).mockResolvedValue({ fetch: shellFetch } as never);
        return () => shellFetch.mock.calls.length;
      },
    ],
    [
      "the page's own fetch",
      () => {
        withoutShell();
        site.control.setRules([{ path: '/auth/logout', hold: true }]);
        return () => site.control.requests().filter((r) => r.path === '/auth/logout').length;
      },
    ],
  ])('a site that never answers the logout ends it at the bound, through %s', async (_road, road) => {
    const sent = road();
    setApiToken(TOKEN);
    useFakeTimeouts();
    let done = false;
    void apiLogout().then(() => (done = true));
    await vi.waitFor(() => expect(sent()).toBe(1), { interval: 0 });
    expect(getApiToken()).toBeNull();
    await vi.advanceTimersByTimeAsync(LOGOUT_TIMEOUT_MS - 1);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await vi.waitFor(() => expect(done).toBe(true), { interval: 0 });
    expect(sent()).toBe(1);
  });
});
