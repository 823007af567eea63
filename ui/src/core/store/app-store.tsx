import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useReducer,
  useRef,
  useState,
  type ReactNode,
} from 'react';
import { saveApiBaseUrl } from '../api/config';
import {
  apiGetCategories,
  apiGetServers,
  apiGetServersByCategory,
  apiGetStats,
  apiSearchServers,
} from '../api/servers-api';
import { readServerListPage } from '../records/server-answers';
import { appReducer } from './app-reducer';
import { initialAppState, type AppAction, type AppState } from './app-state';
import { readPersistedState, writePersistedState } from './persisted-state';

const LIST_FAILED = '获取服务器列表失败';

export interface ServerListOverrides {
  searchQuery?: string | null;
  selectedCategory?: string | null;
  selectedRegion?: string | null;
  selectedGameType?: string | null;
  perPage?: number | null;
}

/** The five values a list request is made of. */
export type ListFilters = Pick<
  AppState,
  'searchQuery' | 'selectedCategory' | 'selectedRegion' | 'selectedGameType' | 'perPage'
>;

const FILTER_KEYS = ['searchQuery', 'selectedCategory', 'selectedRegion', 'selectedGameType', 'perPage'] as const;

const filtersOf = (state: AppState): ListFilters => ({
  searchQuery: state.searchQuery,
  selectedCategory: state.selectedCategory,
  selectedRegion: state.selectedRegion,
  selectedGameType: state.selectedGameType,
  perPage: state.perPage,
});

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
  /**
   * Merges the addresses, but only when the merged favourites can be saved: false when storage
   * refuses them, and the favourites then stay as they were.
   */
  importFavorites(addresses: string[]): boolean;
  reorderFavorites(from: number, to: number): void;
  isFavorite(address: string): boolean;
  clearError(): void;
  setViewMode(mode: string): void;
  setPerPage(perPage: number): void;
  /**
   * Hears every change of the list filters, with all five new values, at the moment it is made
   * (before the state has settled); a choice that changes nothing is not told.
   */
  subscribeListFilters(listener: (filters: ListFilters) => void): () => void;
  /** The last save of the persisted fields was refused; the next change that saves clears it. */
  stateSaveFailed: boolean;
}

const AppStoreContext = createContext<AppStore | null>(null);

// The servers tab, which every start shows, loads its first page as it mounts: the list counts as
// loading from the first frame, so that frame shows the placeholders and not "no servers".
function initialState(): AppState {
  return { ...initialAppState, ...readPersistedState(), isLoading: true };
}

export function AppProvider({ children }: { children: ReactNode }) {
  const [state, dispatch] = useReducer(appReducer, undefined, initialState);
  const latest = useRef(state);
  useLayoutEffect(() => {
    latest.current = state;
  }, [state]);
  // Only the newest list request may touch the list and its loading flag.
  const listRequest = useRef(0);
  const filterListeners = useRef(new Set<(filters: ListFilters) => void>());
  // Runs after the effects of the first commit below it: when none of them began a list load
  // (no servers tab), the list stops counting as loading.
  useEffect(() => {
    if (listRequest.current === 0) dispatch({ type: 'SET_LOADING', payload: false });
  }, []);

  const { favorites, apiBaseUrl, selectedRegion, selectedGameType, viewMode, perPage } = state;
  const [stateSaveFailed, setStateSaveFailed] = useState(false);
  useEffect(() => {
    const saved = writePersistedState({ favorites, apiBaseUrl, selectedRegion, selectedGameType, viewMode, perPage });
    setStateSaveFailed(!saved);
  }, [favorites, apiBaseUrl, selectedRegion, selectedGameType, viewMode, perPage]);

  // Saved before it is shown, so that a list too large for storage never becomes the state every
  // later change fails to save.
  const importFavorites = useCallback((addresses: string[]) => {
    const action: AppAction = { type: 'SET_FAVORITES', payload: addresses };
    const now = latest.current;
    const next = appReducer(now, action);
    if (next.favorites.length !== now.favorites.length && !writePersistedState(next)) return false;
    dispatch(action);
    return true;
  }, []);

  const fetchServers = useCallback(async (page = 1, overrides: ServerListOverrides = {}) => {
    const request = ++listRequest.current;
    dispatch({ type: 'SET_LOADING', payload: true });
    dispatch({ type: 'SET_ERROR', payload: null });
    const now = latest.current;
    const search = overrides.searchQuery ?? now.searchQuery;
    const category =
      'selectedCategory' in overrides && overrides.selectedCategory !== undefined
        ? overrides.selectedCategory
        : now.selectedCategory;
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

  // A filter action also tells the listeners, with the values the reducer will settle on.
  const changeFilters = useCallback((action: AppAction) => {
    const before = latest.current;
    const after = appReducer(before, action);
    latest.current = after;
    dispatch(action);
    if (FILTER_KEYS.every((key) => before[key] === after[key])) return;
    const filters = filtersOf(after);
    for (const listener of filterListeners.current) listener(filters);
  }, []);

  const subscribeListFilters = useCallback((listener: (filters: ListFilters) => void) => {
    filterListeners.current.add(listener);
    return () => {
      filterListeners.current.delete(listener);
    };
  }, []);

  const actions = useMemo(
    () => ({
      fetchServers,
      fetchCategories,
      fetchStats,
      subscribeListFilters,
      setSearchQuery: (query: string) => changeFilters({ type: 'SET_SEARCH_QUERY', payload: query }),
      setSelectedRegion: (region: string) => changeFilters({ type: 'SET_REGION', payload: region }),
      setSelectedGameType: (game: string) => changeFilters({ type: 'SET_GAME_TYPE', payload: game }),
      setSelectedCategory: (category: string | null) => changeFilters({ type: 'SET_CATEGORY', payload: category }),
      setApiBaseUrl: (url: string) => {
        saveApiBaseUrl(url);
        dispatch({ type: 'SET_API_URL', payload: url });
      },
      addFavorite: (address: string) => dispatch({ type: 'ADD_FAVORITE', payload: address }),
      removeFavorite: (address: string) => dispatch({ type: 'REMOVE_FAVORITE', payload: address }),
      importFavorites,
      reorderFavorites: (from: number, to: number) => dispatch({ type: 'REORDER_FAVORITES', payload: { from, to } }),
      clearError: () => dispatch({ type: 'SET_ERROR', payload: null }),
      setViewMode: (mode: string) => dispatch({ type: 'SET_VIEW_MODE', payload: mode }),
      setPerPage: (size: number) => changeFilters({ type: 'SET_PER_PAGE', payload: size }),
    }),
    [fetchServers, fetchCategories, fetchStats, subscribeListFilters, changeFilters, importFavorites],
  );

  const isFavorite = useCallback((address: string) => favorites.includes(address), [favorites]);
  const store = useMemo<AppStore>(
    () => ({ ...state, ...actions, isFavorite, stateSaveFailed }),
    [state, actions, isFavorite, stateSaveFailed],
  );
  return <AppStoreContext.Provider value={store}>{children}</AppStoreContext.Provider>;
}

export function useAppStore(): AppStore {
  const store = useContext(AppStoreContext);
  if (!store) throw new Error('useAppStore must be used within an AppProvider');
  return store;
}
