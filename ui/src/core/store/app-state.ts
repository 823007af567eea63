// The servers tab's shared state and the actions that change it.
import { SITE_URL } from '../api/config';
import type { ServerRecord } from '../records/server-record';

export interface AppState {
  servers: ServerRecord[];
  totalServers: number;
  currentPage: number;
  totalPages: number;
  isLoading: boolean;
  error: string | null;
  categories: string[];
  selectedCategory: string | null;
  searchQuery: string;
  /** "all", "cn" or "global" */
  selectedRegion: string;
  /** "cs2", "csgo" or "all" */
  selectedGameType: string;
  stats: unknown;
  apiBaseUrl: string;
  /** Local favourites: address texts in the user's order, no duplicates. */
  favorites: string[];
  /** "card" or "list" */
  viewMode: string;
  perPage: number;
}

export const initialAppState: AppState = {
  servers: [],
  totalServers: 0,
  currentPage: 1,
  totalPages: 0,
  isLoading: false,
  error: null,
  categories: [],
  selectedCategory: null,
  searchQuery: '',
  selectedRegion: 'all',
  selectedGameType: 'cs2',
  stats: null,
  apiBaseUrl: SITE_URL,
  favorites: [],
  viewMode: 'card',
  perPage: 20,
};

export interface ServersPayload {
  servers: ServerRecord[];
  total: number;
  page: number;
  totalPages: number;
}

export type AppAction =
  | { type: 'SET_LOADING'; payload: boolean }
  | { type: 'SET_ERROR'; payload: string | null }
  | { type: 'SET_SERVERS'; payload: ServersPayload }
  | { type: 'SET_CATEGORIES'; payload: string[] }
  | { type: 'SET_STATS'; payload: unknown }
  | { type: 'SET_SEARCH_QUERY'; payload: string }
  | { type: 'SET_REGION'; payload: string }
  | { type: 'SET_GAME_TYPE'; payload: string }
  | { type: 'SET_CATEGORY'; payload: string | null }
  | { type: 'SET_API_URL'; payload: string }
  | { type: 'ADD_FAVORITE'; payload: string }
  | { type: 'REMOVE_FAVORITE'; payload: string }
  | { type: 'SET_FAVORITES'; payload: string[] }
  | { type: 'REORDER_FAVORITES'; payload: { from: number; to: number } }
  | { type: 'SET_VIEW_MODE'; payload: string }
  | { type: 'SET_PER_PAGE'; payload: number };
