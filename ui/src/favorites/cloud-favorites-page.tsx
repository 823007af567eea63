// The favourites tab: the site account's cloud favourites, or its sign-in panel while signed out.
import { useState } from 'react';
import { SiteLoginPanel, statusUsername } from '../accounts';
import { useI18n } from '../core/i18n/i18n-provider';
import { toRgbaString } from '../core/theme/colors';
import { useTheme } from '../core/theme/theme-provider';
import { cn } from '../core/ui/cn';
import type { ServerRecord } from '../core/records/server-record';
import { AutoRefreshCountdown, ServerDetailModal, ViewModeToggle } from '../servers';
import { AddCloudFavoriteDialog } from './add-cloud-favorite-dialog';
import { FavoritesBody } from './favorites-body';
import { LogoutIcon, PlusIcon, RefreshIcon, StarIcon } from './favorites-icons';
import { FavoritesSearch } from './favorites-search';
import { useCloudFavorites } from './use-cloud-favorites';
import { useFavoritesView } from './use-favorites-view';

const toolShape =
  'inline-flex h-10 items-center justify-center gap-2 rounded-xl border text-sm font-medium whitespace-nowrap disabled:cursor-not-allowed disabled:opacity-50';
const toolSurface =
  'border-gray-200 bg-white/90 hover:bg-gray-50 dark:border-gray-700 dark:bg-gray-800/90 dark:hover:bg-gray-700';

export function CloudFavoritesPage() {
  const { t } = useI18n();
  const { colorRegions } = useTheme();
  const cloud = useCloudFavorites();
  const view = useFavoritesView(cloud.list);
  const [selected, setSelected] = useState<ServerRecord | null>(null);
  const [addDialogOpen, setAddDialogOpen] = useState(false);
  const { account, interval, loading } = cloud;

  if (!account.loggedIn) {
    return (
      <SiteLoginPanel loggingIn={account.loggingIn} onLogin={(provider) => void account.startSiteLogin(provider)} />
    );
  }

  const username = statusUsername(account.status);
  const busy = loading && cloud.manualRefresh;

  return (
    <section className="mx-auto flex w-full max-w-[80rem] flex-1 flex-col gap-4 px-4 py-6 lg:px-6">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <div className="flex min-w-0 items-center gap-3">
          <span
            className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl text-white shadow-md"
            style={{ backgroundColor: toRgbaString(colorRegions.primary) }}
          >
            <StarIcon filled className="h-5 w-5" />
          </span>
          <div className="min-w-0">
            <h2 className="truncate text-xl font-bold" style={{ color: toRgbaString(colorRegions.text) }}>
              {t.myFavorites}
            </h2>
            <p data-testid="favorites-summary" className="truncate text-sm text-gray-500 dark:text-gray-400">
              {username !== '' && `${t.welcome}, ${username}`}
              {view.filtered.length > 0 && ` · ${view.filtered.length} ${t.favorites}`}
            </p>
          </div>
        </div>
        <button
          type="button"
          title={t.logout}
          onClick={() => void account.siteLogout()}
          className={cn(
            toolShape,
            toolSurface,
            'px-3 text-gray-700 hover:text-red-600 dark:text-gray-200 dark:hover:text-red-400',
          )}
        >
          <LogoutIcon className="h-4 w-4" />
          {t.logout}
        </button>
      </div>

      <div className="flex flex-wrap items-center gap-2">
        <FavoritesSearch value={view.search} onChange={view.changeSearch} />
        {interval > 0 && (
          <AutoRefreshCountdown
            secondsRemaining={cloud.remaining}
            totalSeconds={interval}
            isLoading={cloud.manualRefresh}
          />
        )}
        <ViewModeToggle viewMode={view.viewMode} onViewModeChange={view.changeViewMode} />
        <button
          type="button"
          title={t.addFavoriteTitle}
          aria-label={t.addFavoriteTitle}
          onClick={() => setAddDialogOpen(true)}
          className={cn(toolShape, 'w-10 border-green-600 bg-green-600 text-white shadow-sm hover:bg-green-700')}
        >
          <PlusIcon className="h-5 w-5" />
        </button>
        <button
          type="button"
          title={t.refresh}
          aria-label={t.refresh}
          disabled={loading}
          onClick={() => cloud.reloadNow(true)}
          className={cn(toolShape, toolSurface, 'w-10 text-gray-700 dark:text-gray-200')}
        >
          <RefreshIcon className={cn('h-4 w-4', busy && 'animate-spin')} />
        </button>
      </div>

      <FavoritesBody cloud={cloud} view={view} onAdd={() => setAddDialogOpen(true)} onOpen={setSelected} />

      {selected && (
        <ServerDetailModal
          server={selected}
          isCloudFavorite
          onClose={() => setSelected(null)}
          onFavoriteRemoved={() => {
            setSelected(null);
            cloud.load();
          }}
        />
      )}
      {addDialogOpen && (
        <AddCloudFavoriteDialog onClose={() => setAddDialogOpen(false)} onAdded={() => cloud.reloadNow(false)} />
      )}
    </section>
  );
}
