// The servers tab: the site's list with search, filters, paging and automatic refresh, or the
// user's local favourites, each queried live.
import { useCallback, useState } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { showToast } from '../../core/toast/toast-queue';
import { cn } from '../../core/ui/cn';
import type { ServerRecord } from '../../core/records/server-record';
import { AddServerWebsiteModal } from '../list-controls/add-server-website-modal';
import { AutoRefreshCountdown } from '../list-controls/auto-refresh-countdown';
import { CategoryFilter } from '../list-controls/category-filter';
import { GameTypeFilter } from '../list-controls/game-type-filter';
import { LocalFavoritesToggle } from '../list-controls/local-favorites-toggle';
import { RegionFilter } from '../list-controls/region-filter';
import { SearchBox } from '../list-controls/search-box';
import { ServerStatsBadge } from '../list-controls/server-stats-badge';
import { ViewModeToggle } from '../list-controls/view-mode-toggle';
import { ServerDetailModal } from '../detail/server-detail-modal';
import { AddLocalServerDialog } from './add-local-server-dialog';
import { GameChipBar } from './game-chips';
import { HomeIcons } from './home-icons';
import { LocalFavoritesList } from './local-favorites-list';
import { LocalSearchBox } from './local-search-box';
import { LocalToolbar, toolButton, toolShape, toolSurface } from './local-toolbar';
import { SiteServerList } from './site-server-list';
import { useListRefresh } from './use-list-refresh';
import { useListTopOnPageChange } from './use-list-top';
import { useLocalView } from './use-local-view';

export function HomePage() {
  const { t } = useI18n();
  const { isLoading, error, viewMode, favorites, currentPage, clearError, setViewMode, addFavorite, isFavorite } =
    useAppStore();
  const [localMode, setLocalMode] = useState(false);
  const [selectedServer, setSelectedServer] = useState<ServerRecord | null>(null);
  const [addLocalOpen, setAddLocalOpen] = useState(false);
  const [addWebsiteOpen, setAddWebsiteOpen] = useState(false);
  const local = useLocalView(localMode);
  const refresh = useListRefresh(localMode, local.queryLocalFavorites, local.loading);
  const busy = isLoading && refresh.refreshing;
  const listTop = useListTopOnPageChange<HTMLDivElement>(localMode ? local.page : currentPage);

  // Stable, so the filters and toolbar skip the renders that batches of live answers cause.
  const { enter } = local;
  const toggleMode = useCallback(
    (on: boolean) => {
      setLocalMode(on);
      if (on) enter();
    },
    [enter],
  );
  const openAddLocal = useCallback(() => setAddLocalOpen(true), []);
  const showAll = useCallback(() => setLocalMode(false), []);

  const onLocalAdded = (address: string) => {
    if (isFavorite(address)) {
      showToast(t.addLocalServerDuplicate, '', 'info', 3000);
      return;
    }
    addFavorite(address);
    showToast(t.addLocalServerSuccess, '', 'info', 3000);
  };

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
        {localMode ? <LocalSearchBox value={local.search} onChange={local.setSearch} /> : <SearchBox />}
        <LocalFavoritesToggle showFavoritesOnly={localMode} onToggle={toggleMode} favoriteCount={favorites.length} />
        {localMode && (
          <LocalToolbar
            showOffline={local.showOffline}
            toggleOffline={local.toggleOffline}
            cleanableCount={local.cleanableCount}
            clearOffline={local.clearOffline}
            onAdd={openAddLocal}
            onImport={local.importFavorites}
          />
        )}
        {refresh.refreshInterval > 0 && (
          <AutoRefreshCountdown
            secondsRemaining={refresh.countdown}
            totalSeconds={refresh.refreshInterval}
            isLoading={busy}
          />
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
          onClick={refresh.refreshNow}
          className={cn(toolShape, toolSurface, 'w-10 justify-center px-0 text-gray-700 dark:text-gray-200')}
        >
          <HomeIcons.Refresh className={cn('h-4 w-4', busy && 'animate-spin')} />
        </button>
      </div>

      <CategoryFilter />
      {localMode && <GameChipBar chips={local.chips} selected={local.game} onSelect={local.selectGame} />}

      {/* Its scroll margin: a little more air below the header than the document's scroll padding. */}
      <div ref={listTop} className="relative flex scroll-mt-1 flex-col gap-3">
        {error && (
          <div
            role="alert"
            className="flex items-start justify-between gap-3 rounded-xl border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700 dark:border-red-500/40 dark:bg-red-500/10 dark:text-red-300"
          >
            <span>{error}</span>
            <button
              type="button"
              aria-label={t.cancel}
              title={t.cancel}
              onClick={clearError}
              className="rounded p-0.5 hover:bg-red-100 dark:hover:bg-red-500/20"
            >
              <HomeIcons.Close className="h-4 w-4" />
            </button>
          </div>
        )}
        {localMode ? (
          <LocalFavoritesList view={local} onShowAll={showAll} onSelect={setSelectedServer} />
        ) : (
          <SiteServerList busy={busy} onMove={local.move} onSelect={setSelectedServer} />
        )}
      </div>

      {selectedServer && <ServerDetailModal server={selectedServer} onClose={() => setSelectedServer(null)} />}
      {addLocalOpen && <AddLocalServerDialog onClose={() => setAddLocalOpen(false)} onAdded={onLocalAdded} />}
      {addWebsiteOpen && <AddServerWebsiteModal onClose={() => setAddWebsiteOpen(false)} />}
    </section>
  );
}
