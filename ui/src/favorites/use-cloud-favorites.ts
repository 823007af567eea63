// The signed-in account's cloud favourites: loading them (at sign-in, by the automatic count, on
// request), their order and the failures of both.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useSiteAccount, type SiteAccount } from '../accounts';
import { ApiError } from '../core/api/api-error';
import { apiGetAllFavorites, apiUpdateFavoriteOrder, type FavoritesPage } from '../core/api/favorites-api';
import { SETTINGS } from '../core/settings/registry';
import { useSetting } from '../core/settings/use-setting';
import { readFavorites, type CloudFavorite } from './cloud-favorite';
import { movedList, sortOrder, type MoveDirection } from './reorder';
import { useCloudCountdown } from './use-cloud-countdown';

function failureMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

// The site's own status, not a "401" that happens to stand in an address or a body.
function isAuthFailure(error: unknown, message: string): boolean {
  return (error instanceof ApiError && error.status === 401) || message.includes('Not logged in');
}

export interface CloudFavorites {
  account: SiteAccount;
  list: CloudFavorite[];
  /** The count the site reported. */
  total: number;
  loading: boolean;
  /** A load the user asked for is running. */
  manualRefresh: boolean;
  error: string | null;
  clearError: () => void;
  /** Seconds between automatic loads (0 or less: none) and the seconds left. */
  interval: number;
  remaining: number;
  load: () => void;
  /** Loads now and restarts the automatic count; `manual` shows it as the user's refresh. */
  reloadNow: (manual: boolean) => void;
  move: (entry: CloudFavorite, direction: MoveDirection) => void;
}

export function useCloudFavorites(): CloudFavorites {
  const [list, setList] = useState<CloudFavorite[]>([]);
  const [total, setTotal] = useState(0);
  const [loading, setLoading] = useState(false);
  const [manualRefresh, setManualRefresh] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // Read at mount: a change on the settings page applies when the tab is next shown.
  const [interval] = useSetting(SETTINGS.refreshInterval);
  const [generation, setGeneration] = useState(0);

  // Moves read the newest order even when two clicks come before a render.
  const listRef = useRef(list);
  listRef.current = list;
  const showAnswer = useCallback((answer: FavoritesPage) => {
    const favorites = readFavorites(answer.favorites as unknown[]);
    listRef.current = favorites;
    setList(favorites);
    setTotal(Number(answer.total ?? 0) || 0);
  }, []);

  const account = useSiteAccount({
    onFavorites: showAnswer,
    onSignedOut: () => {
      listRef.current = [];
      setList([]);
    },
  });
  const { loggedIn, localLogout, currentSession, sessionSignal } = account;

  const loadCloudFavorites = useCallback(
    async (manual = false) => {
      const session = currentSession();
      if (session === null) {
        setLoading(false);
        return;
      }
      const signal = sessionSignal();
      if (manual) setManualRefresh(true);
      setLoading(true);
      setError(null);
      try {
        const answer = await apiGetAllFavorites(100, signal);
        // An answer for the account before a sign-out is not this account's list.
        if (Array.isArray(answer?.favorites) && currentSession() === session) showAnswer(answer);
      } catch (failure) {
        if (signal.aborted) return;
        console.error('[Favorites] Failed to load favorites:', failure);
        const message = failureMessage(failure);
        if (currentSession() !== session) return;
        if (isAuthFailure(failure, message)) localLogout();
        else setError(message);
      } finally {
        setLoading(false);
        setManualRefresh(false);
      }
    },
    [currentSession, sessionSignal, localLogout, showAnswer],
  );

  // Once per sign-in or sign-out: the account's callbacks may change in renders of their own while
  // it signs in, and each change would load the list again.
  const loadRef = useRef(loadCloudFavorites);
  loadRef.current = loadCloudFavorites;
  useEffect(() => {
    void loadRef.current(false);
  }, [loggedIn]);

  const remaining = useCloudCountdown(loggedIn, interval, generation, () => void loadCloudFavorites(false));

  const move = (entry: CloudFavorite, direction: MoveDirection) => {
    const next = movedList(listRef.current, entry, direction);
    if (!next) return;
    listRef.current = next;
    setList(next);
    apiUpdateFavoriteOrder(sortOrder(next)).catch((failure: unknown) => {
      console.error('[Favorites] Failed to update sort order:', failure);
    });
  };

  return {
    account,
    list,
    total,
    loading,
    manualRefresh,
    error,
    interval,
    remaining,
    move,
    clearError: () => setError(null),
    load: () => void loadCloudFavorites(false),
    reloadNow: (manual) => {
      void loadCloudFavorites(manual);
      setGeneration((g) => g + 1);
    },
  };
}
