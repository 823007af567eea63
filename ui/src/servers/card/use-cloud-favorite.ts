// The card's view of the site account: signed in or not, and whether the server is a cloud favourite.
import { useCallback, useEffect, useState } from 'react';
import { apiGetAuthUser } from '../../core/api/auth-api';
import { apiAddFavorite, apiCheckFavorite, apiRemoveFavorite } from '../../core/api/favorites-api';
import type { ServerRecord } from '../../core/records/server-record';
import { portText } from '../../core/records/server-derived';
import { shownName } from './record-text';

export function useCloudFavorite(server: ServerRecord, onFavoriteChange?: () => void) {
  const [signedIn, setSignedIn] = useState(false);
  const [isCloudFavorite, setIsCloudFavorite] = useState(false);
  const [busy, setBusy] = useState(false);
  const ip = server.ip;
  const port = portText(server.port);
  const name = shownName(server);

  useEffect(() => {
    let live = true;
    (async () => {
      try {
        const auth = await apiGetAuthUser();
        if (!live) return;
        const logged = auth?.logged_in === true;
        setSignedIn(logged);
        if (!logged || !ip || !port) return;
        const answer = await apiCheckFavorite(ip, port);
        if (live) setIsCloudFavorite(answer?.is_favorite === true);
      } catch {
        if (!live) return;
        setSignedIn(false);
        setIsCloudFavorite(false);
      }
    })();
    return () => {
      live = false;
    };
  }, [ip, port]);

  const change = useCallback(
    async (add: boolean) => {
      setBusy(true);
      try {
        if (add) await apiAddFavorite(ip, port, name);
        else await apiRemoveFavorite(ip, port);
        setIsCloudFavorite(add);
        onFavoriteChange?.();
      } catch (error) {
        console.error('Failed to update cloud favorite:', error);
      } finally {
        setBusy(false);
      }
    },
    [ip, port, name, onFavoriteChange],
  );

  return { signedIn, isCloudFavorite, busy, change };
}
