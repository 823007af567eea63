import { useAppStore } from '../../core/store/app-store';

export interface PageOverrides {
  overrideCurrentPage?: number;
  overrideTotalPages?: number;
  overrideTotalServers?: number;
  onPageChange?: (page: number) => void;
}

/** The store's paging, or a caller's own list where it passes overrides. */
export function usePageControl(props: PageOverrides) {
  const store = useAppStore();
  const current = props.overrideCurrentPage ?? store.currentPage;
  const total = props.overrideTotalPages ?? store.totalPages;
  const servers = props.overrideTotalServers ?? store.totalServers;
  const loading = store.isLoading;
  const goTo = (page: number) => {
    if (loading || page < 1 || page > total || page === current) return;
    if (props.onPageChange) props.onPageChange(page);
    else void store.fetchServers(page);
  };
  return { current, total, servers, loading, goTo };
}
