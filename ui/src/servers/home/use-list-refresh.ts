// When the servers tab loads its list: at mount, at every filter change the store announces, at
// the end of each automatic refresh count that finds no list load running, and at a manual refresh.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { SETTINGS } from '../../core/settings/registry';
import { useSetting } from '../../core/settings/use-setting';
import { useAppStore } from '../../core/store/app-store';
import { useRefreshTicker } from './use-refresh-ticker';

export interface ListRefresh {
  /** Seconds between automatic refreshes; 0 or less: none. */
  refreshInterval: number;
  countdown: number;
  /** A load the user asked for (a filter change or a refresh) is still running. */
  refreshing: boolean;
  /** Loads again now, the local favourites instead of the site's page in local mode. */
  refreshNow: () => void;
}

export function useListRefresh(
  localMode: boolean,
  queryLocal: () => Promise<void>,
  localLoading: boolean,
): ListRefresh {
  const { currentPage, isLoading, fetchServers, fetchStats, subscribeListFilters } = useAppStore();
  const [refreshing, setRefreshing] = useState(false);
  // Read at mount: a change on the settings page applies when the tab is next shown.
  const [refreshInterval] = useSetting(SETTINGS.refreshInterval);
  // A new generation restarts the automatic count.
  const [generation, setGeneration] = useState(0);

  // Before the first frame is drawn, so the request is under way while it is.
  useLayoutEffect(() => {
    void fetchServers(1);
    void fetchStats();
  }, [fetchServers, fetchStats]);

  // The store hands over all five values, so the request does not wait for the state to settle.
  useEffect(
    () =>
      subscribeListFilters((filters) => {
        setRefreshing(true);
        void fetchServers(1, filters);
        void fetchStats();
        setGeneration((g) => g + 1);
      }),
    [subscribeListFilters, fetchServers, fetchStats],
  );

  // The ticker reloads the page shown at that moment, with the filters it was loaded with.
  const page = useRef(currentPage);
  useLayoutEffect(() => {
    page.current = currentPage;
  }, [currentPage]);
  const reload = useCallback(() => {
    void fetchServers(page.current);
    void fetchStats();
  }, [fetchServers, fetchStats]);
  const countdown = useRefreshTicker(refreshInterval, generation, reload, isLoading);

  useEffect(() => {
    if (refreshing && !isLoading && !localLoading) setRefreshing(false);
  }, [refreshing, isLoading, localLoading]);

  const refreshNow = () => {
    setRefreshing(true);
    if (localMode) void queryLocal();
    else void fetchServers(currentPage);
    void fetchStats();
    setGeneration((g) => g + 1);
  };

  return { refreshInterval, countdown, refreshing, refreshNow };
}
