// Moving one favourite past its neighbour in the whole list, and the order the site keeps.
import type { FavoriteOrderEntry } from '../core/api/favorites-api';
import type { CloudFavorite } from './cloud-favorite';

export type MoveDirection = 'up' | 'down';

/** The new list, or null when the entry is not there or cannot move that way. */
export function movedList(
  list: readonly CloudFavorite[],
  entry: CloudFavorite,
  direction: MoveDirection,
): CloudFavorite[] | null {
  const i = list.indexOf(entry);
  if (i < 0) return null;
  const j = direction === 'up' ? i - 1 : i + 1;
  if (j < 0 || j >= list.length) return null;
  const next = [...list];
  [next[i], next[j]] = [next[j], next[i]];
  return next;
}

export function sortOrder(list: readonly CloudFavorite[]): FavoriteOrderEntry[] {
  return list.map((f, k) => ({
    server_ip: f.server_ip as string,
    server_port: f.server_port as number | string,
    sort_order: k,
  }));
}
