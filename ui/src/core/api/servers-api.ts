// Server list, search, categories, statistics and the per-server endpoints.
import { apiRequest, apiRequestWithRetry } from './api-request';
import { pathSegment } from './path-segment';
import { buildQueryString } from './query-string';

export type ServerId = string | number;

const gameParam = (game?: string) => (game === 'all' ? undefined : game);

export function apiGetServers(region = 'all', page?: number, perPage?: number, game?: string) {
  const query = buildQueryString({ region, page, per_page: perPage, game: gameParam(game) });
  return apiRequestWithRetry<unknown>(`/api/servers${query}`);
}

export function apiSearchServers(q: string, region = 'all', page?: number, perPage?: number, game?: string) {
  const query = buildQueryString({ q, region, page, per_page: perPage, game: gameParam(game) });
  return apiRequestWithRetry<unknown>(`/api/servers/search${query}`);
}

export function apiGetServersByCategory(
  category: string,
  region = 'all',
  page?: number,
  perPage?: number,
  game?: string,
) {
  const query = buildQueryString({ category, region, page, per_page: perPage, game: gameParam(game) });
  return apiRequestWithRetry<unknown>(`/api/servers/by-category${query}`);
}

export async function apiGetCategories(): Promise<string[]> {
  const answer = await apiRequestWithRetry<{ categories?: unknown } | null>('/api/categories');
  const categories = answer && typeof answer === 'object' ? answer.categories : undefined;
  // Each name becomes a filter chip's text and key: an entry of another kind is no name.
  return Array.isArray(categories) ? categories.filter((c): c is string => typeof c === 'string') : [];
}

export function apiGetStats() {
  return apiRequestWithRetry<unknown>('/api/stats');
}

// Called inside the async wrappers, so a refused id rejects like any other failure.
const serverPath = (id: ServerId, rest: string) => `/api/server/${pathSegment(id)}/${rest}`;

export async function apiGetServerInfo(id: ServerId) {
  return apiRequest<unknown>(serverPath(id, 'info'));
}

export async function apiGetServerPlayers(id: ServerId) {
  return apiRequest<unknown>(serverPath(id, 'players'));
}

export async function apiRefreshServer(id: ServerId) {
  return apiRequest<unknown>(serverPath(id, 'refresh'), { method: 'POST' });
}

export async function apiGetServerStats(id: ServerId, period = '24h') {
  return apiRequestWithRetry<unknown>(serverPath(id, `stats?period=${encodeURIComponent(period)}`));
}

export async function apiGetMapHistory(id: ServerId, page = 1, perPage = 30) {
  return apiRequestWithRetry<unknown>(serverPath(id, `maphistory${buildQueryString({ page, per_page: perPage })}`));
}

export async function apiGetA2sDebug(id: ServerId) {
  return apiRequestWithRetry<unknown>(serverPath(id, 'a2s-debug'));
}
