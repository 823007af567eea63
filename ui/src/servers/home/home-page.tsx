// The servers tab: the site's list with search, filters, paging and automatic refresh, or the
// user's local favourites, each queried live.
import { memo, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { showToast } from '../../core/toast/toast-queue';
import { cn } from '../../core/ui/cn';
import { ServerCard } from '../card/server-card';
import { ServerListRow } from '../card/server-list-row';
import { AddServerWebsiteModal } from '../list-controls/add-server-website-modal';
import { AutoRefreshCountdown } from '../list-controls/auto-refresh-countdown';
import { CategoryFilter } from '../list-controls/category-filter';
import { GameTypeFilter } from '../list-controls/game-type-filter';
import { LocalFavoritesToggle } from '../list-controls/local-favorites-toggle';
import { Pagination, PaginationBar } from '../list-controls/pagination';
import { RegionFilter } from '../list-controls/region-filter';
import { SearchBox } from '../list-controls/search-box';
import { ServerStatsBadge } from '../list-controls/server-stats-badge';
import { ServerCardSkeleton, ServerRowSkeleton } from '../list-controls/skeletons';
import { ViewModeToggle } from '../list-controls/view-mode-toggle';
import { ServerDetailModal } from '../detail/server-detail-modal';
import { FavoritesFileButtons } from '../favorites-file/favorites-file-buttons';
import { isServerOnline } from '../../core/records/server-derived';
import type { ServerRecord } from '../../core/records/server-record';
import { AddLocalServerDialog } from './add-local-server-dialog';
import { GameChipBar } from './game-chips';
import { HomeIcons } from './home-icons';
import { LocalSearchBox } from './local-search-box';
import {
  favoriteIndexOf, filterLocalRows, gameChips, localPage, localPageCount, rowKey, sameFavoriteSet,
} from './local-rows';
import { MoveButtons } from './move-buttons';
import { useLocalFavorites } from './use-local-favorites';
import { readRefreshInterval, useRefreshTicker } from './use-refresh-ticker';

const toolShape =
  'inline-flex h-10 items-center gap-2 rounded-xl border px-3 text-sm font-medium whitespace-nowrap disabled:cursor-not-allowed disabled:opacity-50';
const toolSurface =
  'border-gray-200 bg-white/90 hover:bg-gray-50 dark:border-gray-700 dark:bg-gray-800/90 dark:hover:bg-gray-700';
const toolButton = cn(toolShape, toolSurface, 'text-gray-700 dark:text-gray-200');

export function HomePage() {
  const { t } = useI18n();
  const store = useAppStore();
  const {
    servers, isLoading, error, currentPage, searchQuery, selectedRegion, selectedGameType, selectedCategory,
    viewMode, perPage, favorites, fetchServers, fetchStats, clearError, setViewMode, addFavorite, removeFavorite,
    isFavorite, reorderFavorites,
  } = store;

  const [showFavoritesOnly, setShowFavoritesOnly] = useState(false);
  const [showOffline, setShowOffline] = useState(false);
  const [selectedGame, setSelectedGame] = useState('');
  const [localSearch, setLocalSearch] = useState('');
  const [localPageNumber, setLocalPageNumber] = useState(1);
  const [refreshing, setRefreshing] = useState(false);
  const [selectedServer, setSelectedServer] = useState<ServerRecord | null>(null);
  const [addLocalOpen, setAddLocalOpen] = useState(false);
  const [addWebsiteOpen, setAddWebsiteOpen] = useState(false);
  const [refreshInterval] = useState(readRefreshInterval);
  const [generation, setGeneration] = useState(0);

  const local = useLocalFavorites(favorites);
  const { queryLocalFavorites } = local;

  // The ticker and the filter watch always act on the newest page and filters.
  const filters = { searchQuery, selectedCategory, selectedRegion, selectedGameType, perPage };
  const latest = useRef({ currentPage, filters });
  latest.current = { currentPage, filters };

  useEffect(() => {
    void fetchServers(1);
    void fetchStats();
  }, [fetchServers, fetchStats]);

  const seenFilters = useRef(filters);
  useEffect(() => {
    const seen = seenFilters.current;
    const now = { searchQuery, selectedCategory, selectedRegion, selectedGameType, perPage };
    if ((Object.keys(now) as Array<keyof typeof now>).every((key) => seen[key] === now[key])) return;
    seenFilters.current = now;
    setRefreshing(true);
    void fetchServers(1, now);
    void fetchStats();
    setGeneration((g) => g + 1);
  }, [searchQuery, selectedCategory, selectedRegion, selectedGameType, perPage, fetchServers, fetchStats]);

  const reload = useCallback(() => {
    void fetchServers(latest.current.currentPage, latest.current.filters);
    void fetchStats();
  }, [fetchServers, fetchStats]);
  const countdown = useRefreshTicker(refreshInterval, generation, reload);

  // Local mode queries again whenever an address is added or removed, not when merely reordered.
  const seenFavorites = useRef<readonly string[]>(favorites);
  useEffect(() => {
    if (!showFavoritesOnly) return;
    if (sameFavoriteSet(seenFavorites.current, favorites)) return;
    seenFavorites.current = favorites;
    void queryLocalFavorites();
  }, [favorites, showFavoritesOnly, queryLocalFavorites]);

  useEffect(() => {
    if (refreshing && !isLoading && !local.loading) setRefreshing(false);
  }, [refreshing, isLoading, local.loading]);

  const toggleMode = (on: boolean) => {
    setShowFavoritesOnly(on);
    if (!on) return;
    setLocalPageNumber(1);
    setSelectedGame('');
    seenFavorites.current = favorites;
    void queryLocalFavorites();
  };

  const manualRefresh = () => {
    setRefreshing(true);
    if (showFavoritesOnly) void queryLocalFavorites();
    else void fetchServers(currentPage);
    void fetchStats();
    setGeneration((g) => g + 1);
  };

  const shownLocal = useMemo(
    () => filterLocalRows(local.rows, { showOffline, game: selectedGame, search: localSearch }),
    [local.rows, showOffline, selectedGame, localSearch],
  );
  const localPages = localPageCount(shownLocal.length, perPage);
  useEffect(() => {
    if (localPageNumber > localPages) setLocalPageNumber(localPages);
  }, [localPageNumber, localPages]);
  const chips = useMemo(() => gameChips(local.rows), [local.rows]);

  // Only offline rows whose live query has ended: a row still waiting is not known to be offline.
  const cleanable = local.rows.filter((row) => !isServerOnline(row) && !local.isPending(row));
  const clearOfflineFavorites = () => {
    for (const text of new Set(cleanable.map((row) => rowKey(row.ip, row.port)))) removeFavorite(text);
  };

  // Stable, so an entry whose row did not change skips rendering while live answers come in.
  const moveLocalFavorite = useCallback((row: ServerRecord, step: -1 | 1) => {
    const from = favoriteIndexOf(favorites, row.ip, row.port);
    const to = from + step;
    if (from < 0 || to < 0 || to >= favorites.length) return;
    reorderFavorites(from, to);
  }, [favorites, reorderFavorites]);

  const onLocalAdded = (address: string) => {
    if (isFavorite(address)) {
      showToast(t.addLocalServerDuplicate, '', 'info', 3000);
      return;
    }
    addFavorite(address);
    showToast(t.addLocalServerSuccess, '', 'info', 3000);
  };

  const rows = showFavoritesOnly
    ? localPage(shownLocal, Math.min(localPageNumber, localPages), perPage)
    : servers;
  const listLoading = showFavoritesOnly ? local.loading && local.rows.length === 0 : isLoading && servers.length === 0;
  const busy = isLoading && refreshing;
  const pageOverrides = showFavoritesOnly
    ? { overrideCurrentPage: Math.min(localPageNumber, localPages), overrideTotalPages: localPages,
        overrideTotalServers: shownLocal.length, onPageChange: setLocalPageNumber }
    : {};

  return (
    <section className="mx-auto flex w-full max-w-[80rem] flex-1 flex-col gap-4 px-4 py-6 lg:px-6">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <div className="flex flex-wrap items-center gap-3">
          <GameTypeFilter />
          <RegionFilter />
          <ViewModeToggle viewMode={viewMode} onViewModeChange={setViewMode} />
        </div>
        <ServerStatsBadge />
      </div>

      <div className="flex flex-wrap items-center gap-2">
        {showFavoritesOnly ? (
          <LocalSearchBox
            value={localSearch}
            onChange={(text) => {
              setLocalSearch(text);
              setLocalPageNumber(1);
            }}
          />
        ) : (
          <SearchBox />
        )}
        <LocalFavoritesToggle showFavoritesOnly={showFavoritesOnly} onToggle={toggleMode} favoriteCount={favorites.length} />
        {showFavoritesOnly && (
          <>
            <button
              type="button"
              aria-pressed={showOffline}
              onClick={() => setShowOffline((x) => !x)}
              className={showOffline
                ? cn(toolShape, 'border-red-500 bg-red-500 text-white shadow-sm hover:bg-red-600')
                : toolButton}
            >
              <HomeIcons.Offline className="h-4 w-4" />
              {t.showOfflineServers}
            </button>
            {showOffline && cleanable.length > 0 && (
              <button type="button" onClick={clearOfflineFavorites} className={cn(toolShape, toolSurface, 'text-red-600 dark:text-red-400')}>
                <HomeIcons.Trash className="h-4 w-4" />
                {t.clearOfflineServers}
              </button>
            )}
            <button type="button" onClick={() => setAddLocalOpen(true)} className={cn(toolShape, toolSurface, 'text-green-700 dark:text-green-400')}>
              <HomeIcons.Plus className="h-4 w-4" />
              {t.addLocalServer}
            </button>
            <FavoritesFileButtons className={toolButton} />
          </>
        )}
        {refreshInterval > 0 && (
          <AutoRefreshCountdown secondsRemaining={countdown} totalSeconds={refreshInterval} isLoading={busy} />
        )}
        <button type="button" onClick={() => setAddWebsiteOpen(true)} className={toolButton}>
          <HomeIcons.Plus className="h-4 w-4" />
          {t.addServer}
        </button>
        <button
          type="button"
          title={t.refreshServerList}
          aria-label={t.refreshServerList}
          disabled={isLoading}
          onClick={manualRefresh}
          className={cn(toolShape, toolSurface, 'w-10 justify-center px-0 text-gray-700 dark:text-gray-200')}
        >
          <HomeIcons.Refresh className={cn('h-4 w-4', busy && 'animate-spin')} />
        </button>
      </div>

      <CategoryFilter />
      {showFavoritesOnly && (
        <GameChipBar
          chips={chips}
          selected={selectedGame}
          onSelect={(game) => {
            setSelectedGame(game);
            setLocalPageNumber(1);
          }}
        />
      )}

      <div className="relative flex flex-col gap-3">
        {error && (
          <div role="alert" className="flex items-start justify-between gap-3 rounded-xl border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700 dark:border-red-500/40 dark:bg-red-500/10 dark:text-red-300">
            <span>{error}</span>
            <button type="button" aria-label={t.close} title={t.close} onClick={clearError} className="rounded p-0.5 hover:bg-red-100 dark:hover:bg-red-500/20">
              <HomeIcons.Close className="h-4 w-4" />
            </button>
          </div>
        )}

        {listLoading ? (
          <div data-testid="list-placeholder" className="flex flex-col gap-4">
            <div className="h-1 w-full animate-pulse rounded-full bg-blue-200 dark:bg-blue-500/30" />
            {viewMode === 'list' ? (
              <div className="flex flex-col gap-2">{Array.from({ length: 8 }, (_, i) => <ServerRowSkeleton key={i} />)}</div>
            ) : (
              <div className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
                {Array.from({ length: 6 }, (_, i) => <ServerCardSkeleton key={i} />)}
              </div>
            )}
          </div>
        ) : rows.length === 0 ? (
          showFavoritesOnly ? (
            !local.loading && (
              <div className="flex flex-col items-center gap-3 rounded-2xl border border-dashed border-gray-300 bg-white/60 px-6 py-14 text-center dark:border-gray-700 dark:bg-gray-800/40">
                <HomeIcons.Star className="h-10 w-10 text-yellow-400" />
                <p className="text-lg font-semibold text-gray-800 dark:text-gray-100">{t.noFavoriteServers}</p>
                <p className="text-sm text-gray-500 dark:text-gray-400">{t.noFavoriteServersHint}</p>
                <button type="button" onClick={() => setShowFavoritesOnly(false)}
                  className="mt-2 rounded-xl bg-blue-600 px-4 py-2 text-sm font-medium text-white hover:bg-blue-700">
                  {t.showAllServers}
                </button>
              </div>
            )
          ) : (
            !isLoading && !error && (
              <div className="flex flex-col items-center gap-2 rounded-2xl border border-dashed border-gray-300 bg-white/60 px-6 py-14 text-center dark:border-gray-700 dark:bg-gray-800/40">
                <HomeIcons.Servers className="h-10 w-10 text-gray-400" />
                <p className="text-lg font-semibold text-gray-800 dark:text-gray-100">{t.noServersFound}</p>
                <p className="text-sm text-gray-500 dark:text-gray-400">{t.noServersHint}</p>
              </div>
            )
          )
        ) : (
          <>
            <PaginationBar {...pageOverrides} />
            <div className="relative">
              {viewMode === 'list' ? (
                <div data-testid="server-list" className="flex flex-col gap-2">
                  {rows.map((server, i) => (
                    <ServerEntry key={`${rowKey(server.ip, server.port)}#${i}`} view="list" local={showFavoritesOnly}
                      server={server} favorites={favorites} onMove={moveLocalFavorite} onSelect={setSelectedServer} t={t} />
                  ))}
                </div>
              ) : (
                <div data-testid="server-grid" className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
                  {rows.map((server, i) => (
                    <ServerEntry key={`${rowKey(server.ip, server.port)}#${i}`} view="card" local={showFavoritesOnly}
                      server={server} favorites={favorites} onMove={moveLocalFavorite} onSelect={setSelectedServer} t={t} />
                  ))}
                </div>
              )}
              {!showFavoritesOnly && busy && (
                <div className="absolute inset-0 z-10 flex items-start justify-center rounded-2xl bg-white/60 pt-24 backdrop-blur-[1px] dark:bg-gray-900/60">
                  <div className="flex items-center gap-3 rounded-xl bg-white px-4 py-3 text-sm font-medium text-gray-700 shadow-lg dark:bg-gray-800 dark:text-gray-200">
                    <HomeIcons.Refresh className="h-4 w-4 animate-spin text-blue-600" />
                    {t.loadingServers}
                  </div>
                </div>
              )}
            </div>
            <Pagination {...pageOverrides} />
          </>
        )}
      </div>

      {selectedServer && <ServerDetailModal server={selectedServer} onClose={() => setSelectedServer(null)} />}
      {addLocalOpen && <AddLocalServerDialog onClose={() => setAddLocalOpen(false)} onAdded={onLocalAdded} />}
      {addWebsiteOpen && <AddServerWebsiteModal onClose={() => setAddWebsiteOpen(false)} />}
    </section>
  );
}

interface ServerEntryProps {
  view: 'card' | 'list';
  local: boolean;
  server: ServerRecord;
  favorites: readonly string[];
  onMove: (row: ServerRecord, step: -1 | 1) => void;
  onSelect: (server: ServerRecord) => void;
  t: ReturnType<typeof useI18n>['t'];
}

// One card or row, with the move buttons in local mode; memoised because a live pass re-renders
// the tab for every batch of answers while most rows stay the same.
const ServerEntry = memo(function ServerEntry({ view, local, server, favorites, onMove, onSelect, t }: ServerEntryProps) {
  const entry = view === 'list'
    ? <ServerListRow server={server} onClick={() => onSelect(server)} />
    : <ServerCard server={server} onClick={() => onSelect(server)} />;
  if (!local) return entry;
  const index = favoriteIndexOf(favorites, server.ip, server.port);
  return (
    <div className="group/move relative">
      {entry}
      <MoveButtons
        upLabel={t.moveUp}
        downLabel={t.moveDown}
        canMoveUp={index > 0}
        canMoveDown={index >= 0 && index < favorites.length - 1}
        onMove={(step) => onMove(server, step)}
      />
    </div>
  );
});
