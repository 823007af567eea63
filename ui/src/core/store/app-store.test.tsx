import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { loadHttp } from '../../shell/services';
import { getApiBaseUrl } from '../api/config';
import { lastRequest, useSampleSite } from '../api/test-site';
import { useFakeTimeouts } from '../test/test-clock';
import { AppProvider, useAppStore } from './app-store';
import { PERSISTED_STATE_KEY } from './persisted-state';

vi.mock('../../shell/services', () => ({ loadHttp: vi.fn() }));

const site = useSampleSite({ count: 300 });

const wrapper = ({ children }: { children: ReactNode }) => <AppProvider>{children}</AppProvider>;
const renderStore = () => renderHook(() => useAppStore(), { wrapper });
const listPaths = () => site.control.requests().map((r) => r.path.split('?')[0]);

describe('useAppStore', () => {
  it('throws outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useAppStore())).toThrow('useAppStore must be used within an AppProvider');
  });
});

describe('the first state', () => {
  it('counts the list as loading until the first commit shows that no load began with it', () => {
    const seen: boolean[] = [];
    const { result } = renderHook(
      () => {
        const store = useAppStore();
        seen.push(store.isLoading);
        return store;
      },
      { wrapper },
    );
    expect(seen[0]).toBe(true);
    expect(result.current.isLoading).toBe(false);
    expect(site.control.requests()).toEqual([]);
  });
});

describe('fetchServers', () => {
  it("loads a page of the site list with the store's filters", async () => {
    const { result } = renderStore();
    await act(() => result.current.fetchServers(2));
    expect(lastRequest(site).path).toBe('/api/servers?region=all&page=2&per_page=20&game=cs2');
    expect(result.current).toMatchObject({ currentPage: 2, isLoading: false, error: null });
    expect(result.current.servers).toHaveLength(20);
    expect(result.current.totalServers).toBe(site.control.servers().filter((s) => s.game_type === 'cs2').length);
    expect(result.current.totalPages).toBe(Math.ceil(result.current.totalServers / 20));
  });

  it('keeps the newest answer when an older one arrives last', async () => {
    site.control.setRules([{ path: '/api/servers', query: 'page=1&', delayMs: 300 }]);
    const { result } = renderStore();
    let first!: Promise<void>;
    act(() => {
      first = result.current.fetchServers(1);
    });
    await act(() => result.current.fetchServers(3));
    expect(result.current.currentPage).toBe(3);
    const third = result.current.servers;
    await act(() => first);
    expect(result.current.currentPage).toBe(3);
    expect(result.current.servers).toBe(third);
  });

  it('drops an overtaken answer without clearing the loading flag early', async () => {
    site.control.setRules([{ path: '/api/servers', query: 'page=3&', delayMs: 300 }]);
    const { result } = renderStore();
    let second!: Promise<void>;
    await act(async () => {
      const first = result.current.fetchServers(1);
      second = result.current.fetchServers(3);
      await first;
    });
    expect(result.current).toMatchObject({ isLoading: true, servers: [], currentPage: 1 });
    await act(() => second);
    expect(result.current).toMatchObject({ isLoading: false, currentPage: 3 });
  });

  it('chooses search over category over the plain list', async () => {
    const { result } = renderStore();
    act(() => result.current.setSelectedCategory('Surf'));
    act(() => result.current.setSearchQuery('Surf #1'));
    await act(() => result.current.fetchServers());
    act(() => result.current.setSearchQuery(''));
    await act(() => result.current.fetchServers());
    act(() => result.current.setSelectedCategory(null));
    await act(() => result.current.fetchServers());
    expect(listPaths()).toEqual(['/api/servers/search', '/api/servers/by-category', '/api/servers']);
  });

  it('reads a search total from count and a category total from total', async () => {
    const { result } = renderStore();
    await act(() => result.current.fetchServers(1, { searchQuery: 'zombie', selectedGameType: 'all' }));
    const matches = site.control.servers().filter((s) =>
      String(s.name ?? s.Name)
        .toLowerCase()
        .includes('zombie'),
    ).length;
    expect(result.current.totalServers).toBe(matches);
    expect(matches).toBeLessThan(300);
    await act(() => result.current.fetchServers(1, { selectedCategory: 'KZ', selectedGameType: 'all' }));
    expect(result.current.totalServers).toBe(
      site.control.servers().filter((s) => (s.category ?? s.Category) === 'KZ').length,
    );
  });

  it('lets overrides win over the state, and a null category override means none', async () => {
    const { result } = renderStore();
    act(() => result.current.setSelectedCategory('Surf'));
    await act(() =>
      result.current.fetchServers(1, {
        searchQuery: null,
        selectedCategory: null,
        selectedRegion: 'cn',
        selectedGameType: 'all',
        perPage: 5,
      }),
    );
    expect(lastRequest(site).path).toBe('/api/servers?region=cn&page=1&per_page=5');
    await act(() => result.current.fetchServers(1, { selectedCategory: undefined, selectedRegion: null }));
    expect(lastRequest(site).path).toBe(
      '/api/servers/by-category?category=Surf&region=all&page=1&per_page=20&game=cs2',
    );
  });

  it('shows a bare list as one page with its length as total', async () => {
    site.control.configure({ bareList: true, count: 7 });
    try {
      const { result } = renderStore();
      await act(() => result.current.fetchServers(4, { selectedGameType: 'all' }));
      expect(result.current).toMatchObject({ totalServers: 7, currentPage: 1, totalPages: 1 });
      expect(result.current.servers).toHaveLength(7);
    } finally {
      site.control.configure({ bareList: false, count: 300 });
    }
  });

  it('keeps the servers and sets the error text on a failure', async () => {
    const { result } = renderStore();
    await act(() => result.current.fetchServers());
    const shown = result.current.servers;
    site.control.setRules([{ path: '/api/servers', status: 404, body: 'gone' }]);
    await act(() => result.current.fetchServers(2));
    expect(result.current.servers).toBe(shown);
    expect(result.current.isLoading).toBe(false);
    expect(result.current.error).toBe(
      `API请求失败: ${site.url}/api/servers?region=all&page=2&per_page=20&game=cs2 - 状态码: 404 Not Found - 响应: gone`,
    );
    act(() => result.current.clearError());
    expect(result.current.error).toBeNull();
  });

  it('uses its own text when the failure is no error object', async () => {
    vi.mocked(loadHttp).mockResolvedValue({
      fetch: () => Promise.reject('url not allowed on the configured scope'),
    } as never);
    const { result } = renderStore();
    useFakeTimeouts();
    await act(async () => {
      const done = result.current.fetchServers();
      await vi.advanceTimersByTimeAsync(3000);
      await done;
    });
    expect(result.current.error).toBe('获取服务器列表失败');
  });
});

describe('categories and statistics', () => {
  it('stores what the site answers and keeps it on a failure', async () => {
    const { result } = renderStore();
    await act(() => result.current.fetchCategories());
    await act(() => result.current.fetchStats());
    expect(result.current.categories).toContain('Zombie Escape');
    expect(result.current.stats).toMatchObject({ total_servers: 300 });
    const line = vi.spyOn(console, 'error').mockImplementation(() => {});
    site.control.setRules([
      { path: '/api/categories', status: 403 },
      { path: '/api/stats', status: 403 },
    ]);
    await act(() => result.current.fetchCategories());
    await act(() => result.current.fetchStats());
    expect(result.current.categories).toContain('Zombie Escape');
    expect(result.current.stats).toMatchObject({ total_servers: 300 });
    expect(line.mock.calls.map((c) => c[0])).toEqual(['Failed to fetch categories:', 'Failed to fetch stats:']);
  });
});

describe('favourites and settings', () => {
  it('adds, imports, reorders and tells favourites by their exact text', () => {
    const { result } = renderStore();
    act(() => {
      result.current.addFavorite('127.0.0.1:27015');
      result.current.addFavorite('127.0.0.1:27015');
      result.current.importFavorites(['127.0.0.1:27016', '127.0.0.1:27015', 'host.example:27015']);
    });
    expect(result.current.favorites).toEqual(['127.0.0.1:27015', '127.0.0.1:27016', 'host.example:27015']);
    act(() => result.current.reorderFavorites(0, 2));
    expect(result.current.favorites).toEqual(['host.example:27015', '127.0.0.1:27016', '127.0.0.1:27015']);
    act(() => result.current.removeFavorite('127.0.0.1:27016'));
    expect(result.current.isFavorite('127.0.0.1:27015')).toBe(true);
    expect(result.current.isFavorite('127.0.0.1:27016')).toBe(false);
    expect(result.current.isFavorite(' 127.0.0.1:27015')).toBe(false);
  });

  it('writes the new base address for requests and for the stored state', () => {
    const { result } = renderStore();
    act(() => result.current.setApiBaseUrl('http://127.0.0.1:1'));
    expect(getApiBaseUrl()).toBe('http://127.0.0.1:1');
    expect(localStorage.getItem('apiBaseUrl')).toBe('http://127.0.0.1:1');
    expect(JSON.parse(localStorage.getItem(PERSISTED_STATE_KEY)!).apiBaseUrl).toBe('http://127.0.0.1:1');
  });
});

describe('persistence', () => {
  it('saves after the first render and restores the six fields in a new provider', () => {
    const first = renderStore();
    expect(JSON.parse(localStorage.getItem(PERSISTED_STATE_KEY)!)).toMatchObject({ viewMode: 'card', perPage: 20 });
    act(() => {
      first.result.current.addFavorite('127.0.0.1:27015');
      first.result.current.setViewMode('list');
      first.result.current.setPerPage(50);
      first.result.current.setSelectedRegion('global');
      first.result.current.setSelectedGameType('csgo');
      first.result.current.setSearchQuery('not kept');
    });
    first.unmount();
    const { result } = renderStore();
    expect(result.current).toMatchObject({
      favorites: ['127.0.0.1:27015'],
      viewMode: 'list',
      perPage: 50,
      selectedRegion: 'global',
      selectedGameType: 'csgo',
      searchQuery: '',
    });
  });

  it('starts from defaults over a stored state of wrong types', () => {
    localStorage.setItem(PERSISTED_STATE_KEY, JSON.stringify({ favorites: { a: 1 }, perPage: 'x', viewMode: 3 }));
    const { result } = renderStore();
    expect(result.current).toMatchObject({ favorites: [], perPage: 20, viewMode: 'card' });
    expect(() => result.current.isFavorite('a')).not.toThrow();
  });
});

describe('subscribeListFilters', () => {
  it('tells every filter change with the values it settles on, and nothing for a choice that changes nothing', () => {
    const { result } = renderStore();
    const heard = vi.fn();
    let stop!: () => void;
    act(() => {
      stop = result.current.subscribeListFilters(heard);
    });
    act(() => result.current.setSelectedCategory('Surf'));
    act(() => result.current.setSelectedRegion('cn'));
    act(() => result.current.setSelectedRegion('cn'));
    act(() => result.current.setSearchQuery('dust'));
    act(() => result.current.setPerPage(20));
    act(() => result.current.setViewMode('list'));
    const base = {
      searchQuery: '',
      selectedCategory: null,
      selectedRegion: 'all',
      selectedGameType: 'cs2',
      perPage: 20,
    };
    expect(heard.mock.calls.map(([filters]) => filters)).toEqual([
      { ...base, selectedCategory: 'Surf' },
      // A region drops the category.
      { ...base, selectedRegion: 'cn' },
      { ...base, selectedRegion: 'cn', searchQuery: 'dust' },
    ]);
    act(() => stop());
    act(() => result.current.setSelectedGameType('csgo'));
    expect(heard).toHaveBeenCalledTimes(3);
    expect(result.current.selectedGameType).toBe('csgo');
  });
});
