// How the favourites tab shows its list: the search over it, its pages and the card or list view.
import { useEffect, useMemo, useState } from 'react';
import { SETTINGS, type FavoritesViewMode } from '../core/settings/registry';
import { useSetting } from '../core/settings/use-setting';
import { filterFavorites, type CloudFavorite } from './cloud-favorite';
import { pageCount, pageEntries } from './paging';

export interface FavoritesView {
  search: string;
  changeSearch: (text: string) => void;
  filtered: CloudFavorite[];
  entries: CloudFavorite[];
  page: number;
  pages: number;
  setPage: (page: number) => void;
  perPage: number;
  changePerPage: (value: number) => void;
  viewMode: FavoritesViewMode;
  changeViewMode: (mode: FavoritesViewMode) => void;
}

export function useFavoritesView(list: CloudFavorite[]): FavoritesView {
  const [search, setSearch] = useState('');
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useSetting(SETTINGS.favoritesPerPage);
  const [viewMode, setViewMode] = useSetting(SETTINGS.favoritesViewMode);

  const filtered = useMemo(() => filterFavorites(list, search), [list, search]);
  const pages = pageCount(filtered.length, perPage);
  useEffect(() => {
    if (page > pages) setPage(pages);
  }, [page, pages]);
  const shownPage = Math.min(page, pages);

  return {
    search,
    changeSearch: (text) => {
      setSearch(text);
      setPage(1);
    },
    filtered,
    entries: pageEntries(filtered, shownPage, perPage),
    page: shownPage,
    pages,
    setPage,
    perPage,
    changePerPage: (value) => {
      setPerPage(value);
      setPage(1);
    },
    viewMode,
    changeViewMode: setViewMode,
  };
}
