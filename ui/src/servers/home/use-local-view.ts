// What the local-favourites mode shows: its own search, game chip, offline switch and page over
// the live rows, and the actions on them.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useAppStore } from '../../core/store/app-store';
import { isServerOnline } from '../../core/records/server-derived';
import type { ServerRecord } from '../../core/records/server-record';
import {
  favoriteIndexOf,
  favoriteSetKey,
  filterLocalRows,
  gameChips,
  localPage,
  localPageCount,
  rowKey,
  type GameChip,
} from './local-rows';
import { useLocalFavorites } from './use-local-favorites';

export interface LocalView {
  /** Entering the mode starts on the first page with every game. */
  enter: () => void;
  loading: boolean;
  /** Any row yet, answered or waiting. */
  hasRows: boolean;
  queryLocalFavorites: () => Promise<void>;
  /** Merges imported addresses and queries the favourites again, also when none was new. */
  importFavorites: (addresses: string[]) => boolean;
  search: string;
  setSearch: (text: string) => void;
  game: string;
  selectGame: (game: string) => void;
  chips: GameChip[];
  showOffline: boolean;
  toggleOffline: () => void;
  /** Offline rows whose live query has ended, which the user may clear away. */
  cleanableCount: number;
  clearOffline: () => void;
  /** The rows of the page shown, and the paging over all rows that pass the filters. */
  pageRows: ServerRecord[];
  page: number;
  pages: number;
  shownCount: number;
  setPage: (page: number) => void;
  move: (row: ServerRecord, step: -1 | 1) => void;
}

export function useLocalView(active: boolean): LocalView {
  const { favorites, perPage, removeFavorite, reorderFavorites, importFavorites } = useAppStore();
  const local = useLocalFavorites(favorites);
  const { queryLocalFavorites } = local;
  const [showOffline, setShowOffline] = useState(false);
  const [game, setGame] = useState('');
  const [search, setSearchText] = useState('');
  const [pageNumber, setPageNumber] = useState(1);
  const [imports, setImports] = useState(0);

  // On entering the mode, whenever an address is added or removed there (a reorder keeps the set),
  // and after an import; an import that adds addresses is still one pass.
  const setKey = favoriteSetKey(favorites);
  useEffect(() => {
    if (active) void queryLocalFavorites();
  }, [active, setKey, imports, queryLocalFavorites]);
  const importAndQuery = useCallback(
    (addresses: string[]) => {
      if (!importFavorites(addresses)) return false;
      setImports((n) => n + 1);
      return true;
    },
    [importFavorites],
  );

  const shown = useMemo(
    () => filterLocalRows(local.rows, { showOffline, game, search }),
    [local.rows, showOffline, game, search],
  );
  const pages = localPageCount(shown.length, perPage);
  useEffect(() => {
    if (pageNumber > pages) setPageNumber(pages);
  }, [pageNumber, pages]);
  const page = Math.min(pageNumber, pages);
  const chips = useMemo(() => gameChips(local.rows), [local.rows]);

  const cleanable = local.rows.filter((row) => !isServerOnline(row) && !local.isPending(row));
  // The callbacks stay the same across batches of answers, so the toolbar, chips and paging skip them.
  const latestCleanable = useRef(cleanable);
  latestCleanable.current = cleanable;
  const clearOffline = useCallback(() => {
    for (const text of new Set(latestCleanable.current.map((row) => rowKey(row.ip, row.port)))) removeFavorite(text);
  }, [removeFavorite]);
  const enter = useCallback(() => {
    setPageNumber(1);
    setGame('');
  }, []);
  const setSearch = useCallback((text: string) => {
    setSearchText(text);
    setPageNumber(1);
  }, []);
  const selectGame = useCallback((chip: string) => {
    setGame(chip);
    setPageNumber(1);
  }, []);
  const toggleOffline = useCallback(() => setShowOffline((x) => !x), []);

  // Stable, so an entry whose row did not change skips rendering while live answers come in.
  const move = useCallback(
    (row: ServerRecord, step: -1 | 1) => {
      const from = favoriteIndexOf(favorites, row.ip, row.port);
      const to = from + step;
      if (from < 0 || to < 0 || to >= favorites.length) return;
      reorderFavorites(from, to);
    },
    [favorites, reorderFavorites],
  );

  return {
    enter,
    loading: local.loading,
    hasRows: local.rows.length > 0,
    queryLocalFavorites,
    importFavorites: importAndQuery,
    search,
    setSearch,
    game,
    selectGame,
    chips,
    showOffline,
    toggleOffline,
    cleanableCount: cleanable.length,
    clearOffline,
    pageRows: localPage(shown, page, perPage),
    page,
    pages,
    shownCount: shown.length,
    setPage: setPageNumber,
    move,
  };
}
