// The local favourites of one page, each queried live, with their own paging and empty state.
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import type { ServerRecord } from '../../core/records/server-record';
import { Button } from '../../core/ui/button';
import { Pagination, PaginationBar } from '../list-controls/pagination';
import { EmptyList } from './empty-list';
import { HomeIcons } from './home-icons';
import { ListPlaceholder, ServerRows } from './server-rows';
import type { LocalView } from './use-local-view';

export function LocalFavoritesList({
  view,
  onShowAll,
  onSelect,
}: {
  view: LocalView;
  onShowAll: () => void;
  onSelect: (server: ServerRecord) => void;
}) {
  const { t } = useI18n();
  const { viewMode, favorites } = useAppStore();
  if (view.loading && !view.hasRows) return <ListPlaceholder viewMode={viewMode} />;
  if (view.pageRows.length === 0) {
    return view.loading ? null : (
      <EmptyList
        icon={<HomeIcons.Star className="h-10 w-10 text-yellow-400" />}
        title={t.noFavoriteServers}
        hint={t.noFavoriteServersHint}
      >
        <Button onClick={onShowAll} className="mt-3 rounded-xl">
          {t.showAllServers}
        </Button>
      </EmptyList>
    );
  }
  const paging = {
    overrideCurrentPage: view.page,
    overrideTotalPages: view.pages,
    overrideTotalServers: view.shownCount,
    onPageChange: view.setPage,
  };
  return (
    <>
      <PaginationBar {...paging} />
      <div className="relative">
        <ServerRows
          viewMode={viewMode}
          rows={view.pageRows}
          local
          favorites={favorites}
          onMove={view.move}
          onSelect={onSelect}
          t={t}
        />
      </div>
      <Pagination {...paging} />
    </>
  );
}
