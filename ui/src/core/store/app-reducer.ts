import type { AppAction, AppState } from './app-state';

function unionInOrder(current: string[], added: string[]): string[] {
  const seen = new Set<string>();
  const out: string[] = [];
  for (const address of [...current, ...added]) {
    if (seen.has(address)) continue;
    seen.add(address);
    out.push(address);
  }
  return out;
}

function swapped(list: string[], from: number, to: number): string[] {
  const inside = (i: number) => Number.isInteger(i) && i >= 0 && i < list.length;
  if (!inside(from) || !inside(to)) return list;
  const next = [...list];
  [next[from], next[to]] = [next[to], next[from]];
  return next;
}

export function appReducer(state: AppState, action: AppAction): AppState {
  switch (action.type) {
    // Unchanged, the same state: a load that starts while the list already counts as loading
    // costs no render.
    case 'SET_LOADING':
      return state.isLoading === action.payload ? state : { ...state, isLoading: action.payload };
    case 'SET_ERROR':
      return state.error === action.payload ? state : { ...state, error: action.payload };
    case 'SET_SERVERS': {
      const { servers, total, page, totalPages } = action.payload;
      return { ...state, servers, totalServers: total, currentPage: page, totalPages, isLoading: false };
    }
    case 'SET_CATEGORIES':
      return { ...state, categories: action.payload };
    case 'SET_STATS':
      return { ...state, stats: action.payload };
    case 'SET_SEARCH_QUERY':
      return { ...state, searchQuery: action.payload, currentPage: 1 };
    case 'SET_REGION':
      return { ...state, selectedRegion: action.payload, currentPage: 1, selectedCategory: null };
    case 'SET_GAME_TYPE':
      return { ...state, selectedGameType: action.payload, currentPage: 1 };
    case 'SET_CATEGORY':
      return { ...state, selectedCategory: action.payload, currentPage: 1, searchQuery: '' };
    case 'SET_API_URL':
      return { ...state, apiBaseUrl: action.payload };
    case 'ADD_FAVORITE':
      return state.favorites.includes(action.payload)
        ? state
        : { ...state, favorites: [...state.favorites, action.payload] };
    case 'REMOVE_FAVORITE':
      return { ...state, favorites: state.favorites.filter((address) => address !== action.payload) };
    case 'SET_FAVORITES':
      return { ...state, favorites: unionInOrder(state.favorites, action.payload) };
    case 'REORDER_FAVORITES': {
      const favorites = swapped(state.favorites, action.payload.from, action.payload.to);
      return favorites === state.favorites ? state : { ...state, favorites };
    }
    case 'SET_VIEW_MODE':
      return { ...state, viewMode: action.payload };
    case 'SET_PER_PAGE':
      return { ...state, perPage: action.payload, currentPage: 1 };
    default:
      return state;
  }
}
