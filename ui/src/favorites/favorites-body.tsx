// What the favourites tab shows below its toolbar: a failure, the placeholder, the empty states
// and the page of favourites with its pagers.
import { useI18n } from '../core/i18n/i18n-provider';
import { Button } from '../core/ui/button';
import type { ServerRecord } from '../core/records/server-record';
import { ServerCardSkeleton } from '../servers';
import { FAVORITES_PAGE_SIZES } from './paging';
import { CloseIcon, PlusIcon, RefreshIcon, StarIcon } from './favorites-icons';
import { FavoritesList } from './favorites-list';
import { CompactPager, NumberedPager } from './favorites-pager';
import type { CloudFavorites } from './use-cloud-favorites';
import type { FavoritesView } from './use-favorites-view';

function pageSizes(current: number): number[] {
  const sizes: number[] = [...FAVORITES_PAGE_SIZES];
  return sizes.includes(current) ? sizes : [...sizes, current].sort((a, b) => a - b);
}

const emptyBox =
  'flex flex-col items-center gap-3 rounded-2xl border border-dashed border-gray-300 bg-white/60 px-6 py-14 text-center dark:border-gray-700 dark:bg-gray-800/40';

export function FavoritesBody({
  cloud,
  view,
  onAdd,
  onOpen,
}: {
  cloud: CloudFavorites;
  view: FavoritesView;
  onAdd: () => void;
  onOpen: (server: ServerRecord) => void;
}) {
  const { t } = useI18n();
  const { list, loading, error } = cloud;
  const { filtered, entries, page, pages } = view;
  const searching = view.search !== '';
  const busy = loading && cloud.manualRefresh;
  return (
    <div className="flex flex-col gap-3">
      {error && (
        <div
          role="alert"
          className="flex items-start justify-between gap-3 rounded-xl border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700 dark:border-red-500/40 dark:bg-red-500/10 dark:text-red-300"
        >
          <span className="min-w-0 break-words">{error}</span>
          <button
            type="button"
            aria-label={t.cancel}
            title={t.cancel}
            onClick={cloud.clearError}
            className="rounded p-0.5 hover:bg-red-100 dark:hover:bg-red-500/20"
          >
            <CloseIcon className="h-4 w-4" />
          </button>
        </div>
      )}

      {loading && list.length === 0 && (
        <div
          data-testid="favorites-placeholder"
          className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4"
        >
          {Array.from({ length: 6 }, (_, i) => (
            <ServerCardSkeleton key={i} />
          ))}
        </div>
      )}

      {!loading && !error && list.length === 0 && (
        <div className={emptyBox}>
          <StarIcon className="h-10 w-10 text-yellow-400" />
          <p className="text-lg font-semibold text-gray-800 dark:text-gray-100">{t.noFavorites}</p>
          <p className="text-sm text-gray-500 dark:text-gray-400">{t.noFavoritesHint}</p>
          <Button
            variant="bare"
            onClick={onAdd}
            className="mt-2 rounded-xl bg-green-600 px-4 py-2 text-sm text-white hover:bg-green-700"
          >
            <PlusIcon className="h-4 w-4" />
            {t.addFavoriteTitle}
          </Button>
        </div>
      )}

      {entries.length > 0 && (
        <div className="relative flex flex-col gap-3">
          <div className="flex flex-wrap items-center justify-between gap-3">
            <p className="text-sm text-gray-600 dark:text-gray-400">
              {`${t.favorites}: `}
              <strong className="font-semibold text-gray-900 dark:text-gray-100">{filtered.length}</strong>
              {searching && ` / ${cloud.total}`}
            </p>
            <div className="flex items-center gap-3">
              <label className="flex items-center gap-2 text-sm text-gray-600 dark:text-gray-400">
                {t.itemsPerPage}
                <select
                  value={view.perPage}
                  onChange={(e) => view.changePerPage(Number(e.target.value))}
                  className="h-8 rounded-lg border border-gray-200 bg-white px-2 text-sm text-gray-800 dark:border-gray-700 dark:bg-gray-800 dark:text-gray-100"
                >
                  {pageSizes(view.perPage).map((size) => (
                    <option key={size} value={size}>
                      {size}
                    </option>
                  ))}
                </select>
              </label>
              {pages > 1 && <CompactPager page={page} pages={pages} onPage={view.setPage} />}
            </div>
          </div>
          <FavoritesList entries={entries} all={list} viewMode={view.viewMode} onOpen={onOpen} onMove={cloud.move} />
          {pages > 1 && <NumberedPager page={page} pages={pages} onPage={view.setPage} />}
          {busy && (
            <div className="absolute inset-0 z-20 flex items-start justify-center rounded-2xl bg-white/60 pt-24 backdrop-blur-[1px] dark:bg-gray-900/60">
              <div className="flex items-center gap-3 rounded-xl bg-white px-4 py-3 text-sm font-medium text-gray-700 shadow-lg dark:bg-gray-800 dark:text-gray-200">
                <RefreshIcon className="h-4 w-4 animate-spin text-blue-600" />
                {t.loadingFavorites}
              </div>
            </div>
          )}
        </div>
      )}

      {!loading && searching && filtered.length === 0 && list.length > 0 && (
        <div className={emptyBox}>
          <p className="text-lg font-semibold text-gray-800 dark:text-gray-100">{t.noServersFound}</p>
          <Button onClick={() => view.changeSearch('')} className="rounded-xl">
            {t.showAllServers}
          </Button>
        </div>
      )}
    </div>
  );
}
