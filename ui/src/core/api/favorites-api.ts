// The site account's cloud favourites.
import { apiRequest, apiRequestWithRetry } from './api-request';
import { buildQueryString } from './query-string';

export interface FavoritesPage {
  success?: boolean;
  favorites?: Record<string, unknown>[];
  total?: number;
  page?: number;
  per_page?: number;
  total_pages?: number;
  [key: string]: unknown;
}

export interface FavoriteOrderEntry {
  server_ip: string;
  server_port: number | string;
  sort_order: number;
}

export function apiGetFavorites(page?: number, perPage?: number, signal?: AbortSignal) {
  return apiRequestWithRetry<FavoritesPage>(`/api/favorites/list${buildQueryString({ page, per_page: perPage })}`, {
    signal,
  });
}

// A broken site answer must not make the page send (or allocate) millions of requests.
export const MAX_FAVORITE_PAGES = 1000;

/** Every page joined in page order; the later pages are fetched together. */
export async function apiGetAllFavorites(perPage = 100, signal?: AbortSignal): Promise<FavoritesPage> {
  const first = await apiGetFavorites(1, perPage, signal);
  const total = Number(first?.total ?? 0);
  const pages = Math.min(Math.floor(Number(first?.total_pages ?? Math.ceil(total / perPage))), MAX_FAVORITE_PAGES);
  if (!(pages > 1)) return first;
  const rest = await Promise.all(Array.from({ length: pages - 1 }, (_, i) => apiGetFavorites(i + 2, perPage, signal)));
  const favorites = [first, ...rest].flatMap((answer) => (Array.isArray(answer?.favorites) ? answer.favorites : []));
  return { success: true, favorites, total, page: 1, per_page: perPage, total_pages: 1 };
}

const jsonPost = (body: unknown) => ({ method: 'POST', body: JSON.stringify(body) });

export function apiAddFavorite(ip: string, port: number | string, name: string, notes?: string) {
  return apiRequest<unknown>(
    '/api/favorites/add',
    jsonPost({ server_ip: ip, server_port: port, server_name: name, notes: notes ?? '' }),
  );
}

export function apiRemoveFavorite(ip: string, port: number | string) {
  return apiRequest<unknown>('/api/favorites/remove', jsonPost({ server_ip: ip, server_port: port }));
}

export function apiCheckFavorite(ip: string, port: number | string) {
  return apiRequest<{ is_favorite?: boolean }>(`/api/favorites/check${buildQueryString({ ip, port })}`);
}

export function apiUpdateFavoriteOrder(list: FavoriteOrderEntry[]) {
  return apiRequest<unknown>('/api/favorites/sort-order', jsonPost(list));
}
