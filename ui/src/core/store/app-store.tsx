import {
  createContext, useCallback, useContext, useEffect, useLayoutEffect, useMemo, useReducer, useRef, type ReactNode,
} from 'react';
import { saveApiBaseUrl } from '../api/config';
import {
  apiGetCategories, apiGetServers, apiGetServersByCategory, apiGetStats, apiSearchServers,
} from '../api/servers-api';
import { readServerListPage } from '../records/server-answers';
import { appReducer } from './app-reducer';
import { initialAppState, type AppState } from './app-state';
import { readPersistedState, writePersistedState } from './persisted-state';

const LIST_FAILED = '获取服务器列表失败';

export interface ServerListOverrides {
  searchQuery?: string | null;
  selectedCategory?: string | null;
  selectedRegion?: string | null;
  selectedGameType?: string | null;
  perPage?: number | null;
}

export interface AppStore extends AppState {
  fetchServers(page?: number, overrides?: ServerListOverrides): Promise<void>;
  fetchCategories(): Promise<void>;
  fetchStats(): Promise<void>;
  setSearchQuery(query: string): void;
  setSelectedRegion(region: string): void;
  setSelectedGameType(game: string): void;
  setSelectedCategory(category: string | null): void;
  setApiBaseUrl(url: string): void;
  addFavorite(address: string): void;
  removeFavorite(address: string): void;
  importFavorites(addresses: string[]): void;
  reorderFavorites(from: number, to: number): void;
  isFavorite(address: string): boolean;
  clearError(): void;
  setViewMode(mode: string): void;
  setPerPage(perPage: number): void;
}

const AppStoreContext = createContext<AppStore | null>(null);

function initialState(): AppState {
  return { ...initialAppState, ...readPersistedState() };
}

export function AppProvider({ children }: { children: ReactNode }) {
  const [state, dispatch] = useReducer(appReducer, undefined, initialState);
  const latest = useRef(state);
  useLayoutEffect(() => {
    latest.current = state;
  }, [state]);
  // Only the newest list request may touch the list and its loading flag.
  const listRequest = useRef(0);

  const { favorites, apiBaseUrl, selectedRegion, selectedGameType, viewMode, perPage } = state;
  useEffect(() => {
    writePersistedState({ favorites, apiBaseUrl, selectedRegion, selectedGameType, viewMode, perPage });
  }, [favorites, apiBaseUrl, selectedRegion, selectedGameType, viewMode, perPage]);

  const fetchServers = useCallback(async (page = 1, overrides: ServerListOverrides = {}) => {
    const request = ++listRequest.current;
    dispatch({ type: 'SET_LOADING', payload: true });
    dispatch({ type: 'SET_ERROR', payload: null });
    const now = latest.current;
    const search = overrides.searchQuery ?? now.searchQuery;
    const category = 'selectedCategory' in overrides && overrides.selectedCategory !== undefined
      ? overrides.selectedCategory : now.selectedCategory;
    const region = overrides.selectedRegion ?? now.selectedRegion;
    const game = overrides.selectedGameType ?? now.selectedGameType;
    const size = overrides.perPage ?? now.perPage;
    try {
      const list = search
        ? readServerListPage(await apiSearchServers(search, region, page, size, game), 'count')
        : category
          ? readServerListPage(await apiGetServersByCategory(category, region, page, size, game))
          : readServerListPage(await apiGetServers(region, page, size, game));
      if (request !== listRequest.current) return;
      dispatch({ type: 'SET_SERVERS', payload: list });
    } catch (error) {
      if (request !== listRequest.current) return;
      dispatch({ type: 'SET_ERROR', payload: error instanceof Error ? error.message : LIST_FAILED });
      dispatch({ type: 'SET_LOADING', payload: false });
    }
  }, []);

  const fetchCategories = useCallback(async () => {
    try {
      dispatch({ type: 'SET_CATEGORIES', payload: await apiGetCategories() });
    } catch (error) {
      console.error('Failed to fetch categories:', error);
    }
  }, []);

  const fetchStats = useCallback(async () => {
    try {
      dispatch({ type: 'SET_STATS', payload: await apiGetStats() });
    } catch (error) {
      console.error('Failed to fetch stats:', error);
    }
  }, []);

  const actions = useMemo(() => ({
    fetchServers,
    fetchCategories,
    fetchStats,
    setSearchQuery: (query: string) => dispatch({ type: 'SET_SEARCH_QUERY', payload: query }),
    setSelectedRegion: (region: string) => dispatch({ type: 'SET_REGION', payload: region }),
    setSelectedGameType: (game: string) => dispatch({ type: 'SET_GAME_TYPE', payload: game }),
    setSelectedCategory: (category: string | null) => dispatch({ type: 'SET_CATEGORY', payload: category }),
    setApiBaseUrl: (url: string) => {
      saveApiBaseUrl(url);
      dispatch({ type: 'SET_API_URL', payload: url });
    },
    addFavorite: (address: string) => dispatch({ type: 'ADD_FAVORITE', payload: address }),
    removeFavorite: (address: string) => dispatch({ type: 'REMOVE_FAVORITE', payload: address }),
    importFavorites: (addresses: string[]) => dispatch({ type: 'SET_FAVORITES', payload: addresses }),
    reorderFavorites: (from: number, to: number) => dispatch({ type: 'REORDER_FAVORITES', payload: { from, to } }),
    clearError: () => dispatch({ type: 'SET_ERROR', payload: null }),
    setViewMode: (mode: string) => dispatch({ type: 'SET_VIEW_MODE', payload: mode }),
    setPerPage: (size: number) => dispatch({ type: 'SET_PER_PAGE', payload: size }),
  }), [fetchServers, fetchCategories, fetchStats]);

  const isFavorite = useCallback((address: string) => favorites.includes(address), [favorites]);
  const store = useMemo<AppStore>(() => ({ ...state, ...actions, isFavorite }), [state, actions, isFavorite]);
  return <AppStoreContext.Provider value={store}>{children}</AppStoreContext.Provider>;
}

export function useAppStore(): AppStore {
  const store = useContext(AppStoreContext);
  if (!store) throw new Error('useAppStore must be used within an AppProvider');
  return store;
}
