// Local paging of the favourites list.

/** The page sizes offered; the first is the stored size's default. */
export const FAVORITES_PAGE_SIZES = [12, 24, 48] as const;

export function pageCount(entries: number, perPage: number): number {
  return Math.max(1, Math.ceil(entries / perPage));
}

export function pageEntries<T>(list: readonly T[], page: number, perPage: number): T[] {
  return list.slice((page - 1) * perPage, page * perPage);
}

/** At most five numbered buttons, the current page in the middle where there is room. */
export function pagerNumbers(page: number, pages: number): number[] {
  const shown = Math.min(5, pages);
  let first: number;
  if (pages <= 5 || page <= 3) first = 1;
  else if (page >= pages - 2) first = pages - 4;
  else first = page - 2;
  return Array.from({ length: shown }, (_, i) => first + i);
}
