// The favourites tab: the site account's cloud favourites, or its sign-in panel while signed out.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { SiteLoginPanel } from '../accounts';
import { statusUsername } from '../accounts';
import { useSiteAccount } from '../accounts';
import { ApiError } from '../core/api/api-error';
import { apiGetAllFavorites, apiUpdateFavoriteOrder, type FavoritesPage } from '../core/api/favorites-api';
import { useI18n } from '../core/i18n/i18n-provider';
import { toRgbaString } from '../core/theme/colors';
import { useTheme } from '../core/theme/theme-provider';
import { cn } from '../core/ui/cn';
import { ServerDetailModal } from '../servers';
import { AutoRefreshCountdown } from '../servers';
import { ServerCardSkeleton } from '../servers';
import { ViewModeToggle } from '../servers';
import type { ServerRecord } from '../core/records/server-record';
import { AddCloudFavoriteDialog } from './add-cloud-favorite-dialog';
import { filterFavorites, readFavorites, type CloudFavorite } from './cloud-favorite';
import { CloseIcon, LogoutIcon, PlusIcon, RefreshIcon, StarIcon } from './favorites-icons';
import { FavoritesList } from './favorites-list';
import { CompactPager, NumberedPager } from './favorites-pager';
import { FavoritesSearch } from './favorites-search';
import { pageCount, pageEntries } from './paging';
import { movedList, sortOrder, type MoveDirection } from './reorder';
import { useCloudCountdown } from './use-cloud-countdown';
import {
  FAVORITES_PAGE_SIZES, readPerPage, readRefreshInterval, readViewMode, savePerPage, saveViewMode, type FavoritesViewMode,
} from './view-settings';

const toolShape =
  'inline-flex h-10 items-center justify-center gap-2 rounded-xl border text-sm font-medium whitespace-nowrap disabled:cursor-not-allowed disabled:opacity-50';
const toolSurface =
  'border-gray-200 bg-white/90 hover:bg-gray-50 dark:border-gray-700 dark:bg-gray-800/90 dark:hover:bg-gray-700';

function failureMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

// The site's own status, not a "401" that happens to stand in an address or a body.
function isAuthFailure(error: unknown, message: string): boolean {
  return (error instanceof ApiError && error.status === 401) || message.includes('Not logged in');
}

function pageSizes(current: number): number[] {
  const sizes: number[] = [...FAVORITES_PAGE_SIZES];
  return sizes.includes(current) ? sizes : [...sizes, current].sort((a, b) => a - b);
}

export function CloudFavoritesPage() {
  const { t } = useI18n();
  const { colorRegions } = useTheme();
  const [list, setList] = useState<CloudFavorite[]>([]);
  const [total, setTotal] = useState(0);
  const [loading, setLoading] = useState(false);
  const [manualRefresh, setManualRefresh] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [selected, setSelected] = useState<ServerRecord | null>(null);
  const [addDialogOpen, setAddDialogOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useState(readPerPage);
  const [viewMode, setViewMode] = useState<FavoritesViewMode>(readViewMode);
  const [interval] = useState(readRefreshInterval);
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
  const { loggedIn, localLogout, currentSession } = account;

  const loadCloudFavorites = useCallback(async (manual = false) => {
    const session = currentSession();
    if (session === null) {
      setLoading(false);
      return;
    }
    if (manual) setManualRefresh(true);
    setLoading(true);
    setError(null);
    try {
      const answer = await apiGetAllFavorites(100);
      // An answer for the account before a sign-out is not this account's list.
      if (Array.isArray(answer?.favorites) && currentSession() === session) showAnswer(answer);
    } catch (failure) {
      console.error('[Favorites] Failed to load favorites:', failure);
      const message = failureMessage(failure);
      if (currentSession() !== session) return;
      if (isAuthFailure(failure, message)) localLogout();
      else setError(message);
    } finally {
      setLoading(false);
      setManualRefresh(false);
    }
  }, [currentSession, localLogout, showAnswer]);

  useEffect(() => {
    void loadCloudFavorites(false);
  }, [loggedIn, loadCloudFavorites]);

  const remaining = useCloudCountdown(loggedIn, interval, generation, () => void loadCloudFavorites(false));

  const filtered = useMemo(() => filterFavorites(list, search), [list, search]);
  const pages = pageCount(filtered.length, perPage);
  useEffect(() => {
    if (page > pages) setPage(pages);
  }, [page, pages]);
  const shownPage = Math.min(page, pages);
  const entries = pageEntries(filtered, shownPage, perPage);

  const changeSearch = (text: string) => {
    setSearch(text);
    setPage(1);
  };

  const changePerPage = (value: number) => {
    setPerPage(value);
    savePerPage(value);
    setPage(1);
  };

  const changeViewMode = (mode: FavoritesViewMode) => {
    setViewMode(mode);
    saveViewMode(mode);
  };

  const refresh = () => {
    void loadCloudFavorites(true);
    setGeneration((g) => g + 1);
  };

  const onAdded = () => {
    void loadCloudFavorites(false);
    setGeneration((g) => g + 1);
  };

  const moveCloudFavorite = (entry: CloudFavorite, direction: MoveDirection) => {
    const next = movedList(listRef.current, entry, direction);
    if (!next) return;
    listRef.current = next;
    setList(next);
    apiUpdateFavoriteOrder(sortOrder(next)).catch((failure: unknown) => {
      console.error('[Favorites] Failed to update sort order:', failure);
    });
  };

  if (!loggedIn) {
    return <SiteLoginPanel loggingIn={account.loggingIn} onLogin={(provider) => void account.startSiteLogin(provider)} />;
  }

  const username = statusUsername(account.status);
  const searching = search !== '';
  const busy = loading && manualRefresh;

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
            <h2 className="truncate text-xl font-bold" style={{ color: toRgbaString(colorRegions.text) }}>{t.myFavorites}</h2>
            <p data-testid="favorites-summary" className="truncate text-sm text-gray-500 dark:text-gray-400">
              {username !== '' && `${t.welcome}, ${username}`}
              {filtered.length > 0 && ` · ${filtered.length} ${t.favorites}`}
            </p>
          </div>
        </div>
        <button
          type="button"
          title={t.logout}
          onClick={() => void account.siteLogout()}
          className={cn(toolShape, toolSurface, 'px-3 text-gray-700 hover:text-red-600 dark:text-gray-200 dark:hover:text-red-400')}
        >
          <LogoutIcon className="h-4 w-4" />
          {t.logout}
        </button>
      </div>

      <div className="flex flex-wrap items-center gap-2">
        <FavoritesSearch value={search} onChange={changeSearch} />
        {interval > 0 && <AutoRefreshCountdown secondsRemaining={remaining} totalSeconds={interval} isLoading={manualRefresh} />}
        <ViewModeToggle viewMode={viewMode} onViewModeChange={changeViewMode} />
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
          onClick={refresh}
          className={cn(toolShape, toolSurface, 'w-10 text-gray-700 dark:text-gray-200')}
        >
          <RefreshIcon className={cn('h-4 w-4', busy && 'animate-spin')} />
        </button>
      </div>

      <div className="flex flex-col gap-3">
        {error && (
          <div role="alert" className="flex items-start justify-between gap-3 rounded-xl border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700 dark:border-red-500/40 dark:bg-red-500/10 dark:text-red-300">
            <span className="min-w-0 break-words">{error}</span>
            <button type="button" aria-label={t.close} title={t.close} onClick={() => setError(null)}
              className="rounded p-0.5 hover:bg-red-100 dark:hover:bg-red-500/20">
              <CloseIcon className="h-4 w-4" />
            </button>
          </div>
        )}

        {loading && list.length === 0 && (
          <div data-testid="favorites-placeholder" className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
            {Array.from({ length: 6 }, (_, i) => <ServerCardSkeleton key={i} />)}
          </div>
        )}

        {!loading && !error && list.length === 0 && (
          <div className="flex flex-col items-center gap-3 rounded-2xl border border-dashed border-gray-300 bg-white/60 px-6 py-14 text-center dark:border-gray-700 dark:bg-gray-800/40">
            <StarIcon className="h-10 w-10 text-yellow-400" />
            <p className="text-lg font-semibold text-gray-800 dark:text-gray-100">{t.noFavorites}</p>
            <p className="text-sm text-gray-500 dark:text-gray-400">{t.noFavoritesHint}</p>
            <button type="button" onClick={() => setAddDialogOpen(true)}
              className="mt-2 inline-flex items-center gap-2 rounded-xl bg-green-600 px-4 py-2 text-sm font-medium text-white hover:bg-green-700">
              <PlusIcon className="h-4 w-4" />
              {t.addFavoriteTitle}
            </button>
          </div>
        )}

        {entries.length > 0 && (
          <div className="relative flex flex-col gap-3">
            <div className="flex flex-wrap items-center justify-between gap-3">
              <p className="text-sm text-gray-600 dark:text-gray-400">
                {`${t.favorites}: `}
                <strong className="font-semibold text-gray-900 dark:text-gray-100">{filtered.length}</strong>
                {searching && ` / ${total}`}
              </p>
              <div className="flex items-center gap-3">
                <label className="flex items-center gap-2 text-sm text-gray-600 dark:text-gray-400">
                  {t.itemsPerPage}
                  <select
                    value={perPage}
                    onChange={(e) => changePerPage(Number(e.target.value))}
                    className="h-8 rounded-lg border border-gray-200 bg-white px-2 text-sm text-gray-800 dark:border-gray-700 dark:bg-gray-800 dark:text-gray-100"
                  >
                    {pageSizes(perPage).map((size) => <option key={size} value={size}>{size}</option>)}
                  </select>
                </label>
                {pages > 1 && <CompactPager page={shownPage} pages={pages} onPage={setPage} />}
              </div>
            </div>
            <FavoritesList entries={entries} all={list} viewMode={viewMode} onOpen={setSelected} onMove={moveCloudFavorite} />
            {pages > 1 && <NumberedPager page={shownPage} pages={pages} onPage={setPage} />}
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
          <div className="flex flex-col items-center gap-3 rounded-2xl border border-dashed border-gray-300 bg-white/60 px-6 py-14 text-center dark:border-gray-700 dark:bg-gray-800/40">
            <p className="text-lg font-semibold text-gray-800 dark:text-gray-100">{t.noServersFound}</p>
            <button type="button" onClick={() => changeSearch('')}
              className="rounded-xl bg-blue-600 px-4 py-2 text-sm font-medium text-white hover:bg-blue-700">
              {t.showAllServers}
            </button>
          </div>
        )}
      </div>

      {selected && (
        <ServerDetailModal
          server={selected}
          isCloudFavorite
          onClose={() => setSelected(null)}
          onFavoriteRemoved={() => {
            setSelected(null);
            void loadCloudFavorites(false);
          }}
        />
      )}
      {addDialogOpen && <AddCloudFavoriteDialog onClose={() => setAddDialogOpen(false)} onAdded={onAdded} />}
    </section>
  );
}
