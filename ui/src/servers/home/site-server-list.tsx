// The site's page of servers with its paging, its empty state and the veil of a running reload.
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import type { ServerRecord } from '../../core/records/server-record';
import { Pagination, PaginationBar } from '../list-controls/pagination';
import { HomeIcons } from './home-icons';
import { EmptyList } from './empty-list';
import { ListPlaceholder, ServerRows } from './server-rows';

export function SiteServerList({
  busy,
  onMove,
  onSelect,
}: {
  /** A reload the user asked for is running. */
  busy: boolean;
  onMove: (row: ServerRecord, step: -1 | 1) => void;
  onSelect: (server: ServerRecord) => void;
}) {
  const { t } = useI18n();
  const { servers, isLoading, error, viewMode, favorites } = useAppStore();
  if (isLoading && servers.length === 0) return <ListPlaceholder viewMode={viewMode} />;
  if (servers.length === 0) {
    return !isLoading && !error ? (
      <EmptyList
        icon={<HomeIcons.Servers className="h-10 w-10 text-gray-400" />}
        title={t.noServersFound}
        hint={t.noServersHint}
      />
    ) : null;
  }
  return (
    <>
      <PaginationBar />
      <div className="relative">
        <ServerRows
          viewMode={viewMode}
          rows={servers}
          local={false}
          favorites={favorites}
          onMove={onMove}
          onSelect={onSelect}
          t={t}
        />
        {busy && (
          <div className="absolute inset-0 z-10 flex items-start justify-center rounded-2xl bg-white/60 pt-24 backdrop-blur-[1px] dark:bg-gray-900/60">
            <div className="flex items-center gap-3 rounded-xl bg-white px-4 py-3 text-sm font-medium text-gray-700 shadow-lg dark:bg-gray-800 dark:text-gray-200">
              <HomeIcons.Refresh className="h-4 w-4 animate-spin text-blue-600" />
              {t.loadingServers}
            </div>
          </div>
        )}
      </div>
      <Pagination />
    </>
  );
}
