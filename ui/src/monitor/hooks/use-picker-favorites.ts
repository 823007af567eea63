// The picker's two loads, once per opening of the editor: the cloud favourites, then the live
// names of the local favourites, one query after another. Closing the editor drops late names.
import { useEffect, useState } from 'react';
import { apiGetFavorites } from '../../core/api/favorites-api';
import { parseServerAddress, queryServerA2s } from '../../servers';
import { localOnly } from '../logic/picker-candidates';

export const PICKER_CLOUD_PAGE_SIZE = 200;

/** Signed out or unreachable both give no cloud favourites. */
export async function loadPickerFavorites(): Promise<unknown[]> {
  try {
    const answer = await apiGetFavorites(1, PICKER_CLOUD_PAGE_SIZE);
    return Array.isArray(answer?.favorites) ? answer.favorites : [];
  } catch {
    return [];
  }
}

export async function loadLocalFavoriteNames(
  addresses: readonly string[],
  cancelled: () => boolean,
): Promise<Record<string, string>> {
  const names: Record<string, string> = {};
  for (const address of addresses) {
    const parsed = parseServerAddress(address);
    if (!parsed) continue;
    const reply = await queryServerA2s(parsed.ip, parsed.port);
    if (cancelled()) break;
    if (reply.success && reply.name) names[address] = reply.name;
  }
  return names;
}

export function usePickerFavorites(localFavorites: readonly string[]) {
  const [cloud, setCloud] = useState<unknown[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [liveNames, setLiveNames] = useState<Record<string, string>>({});
  // The local list as it stood when the editor opened.
  const [locals] = useState(() => [...localFavorites]);

  useEffect(() => {
    let closed = false;
    void (async () => {
      const favorites = await loadPickerFavorites();
      if (closed) return;
      setCloud(favorites);
      setLoaded(true);
      const names = await loadLocalFavoriteNames(localOnly(locals, favorites), () => closed);
      if (!closed) setLiveNames(names);
    })();
    return () => {
      closed = true;
    };
  }, [locals]);

  return { cloud, loaded, liveNames };
}
