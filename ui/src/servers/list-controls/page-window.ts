export const PAGE_ELLIPSIS = '•••';

export type PageWindowEntry = number | typeof PAGE_ELLIPSIS;

/** The page buttons around page `current` of `total`; an ellipsis stands for the pages it hides. */
export function pageWindow(current: number, total: number): PageWindowEntry[] {
  if (total <= 5) return Array.from({ length: Math.max(0, total) }, (_, i) => i + 1);
  if (current <= 3) return [1, 2, 3, 4, PAGE_ELLIPSIS, total];
  if (current >= total - 2) return [1, PAGE_ELLIPSIS, total - 3, total - 2, total - 1, total];
  return [1, PAGE_ELLIPSIS, current - 1, current, current + 1, PAGE_ELLIPSIS, total];
}
