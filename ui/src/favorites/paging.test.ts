import { expect, it } from 'vitest';
import { SETTINGS } from '../core/settings/registry';
import { FAVORITES_PAGE_SIZES, pageCount, pageEntries, pagerNumbers } from './paging';

it('starts at the first page size offered', () => {
  expect(SETTINGS.favoritesPerPage.fallback).toBe(FAVORITES_PAGE_SIZES[0]);
});

it.each([
  [0, 12, 1],
  [12, 12, 1],
  [13, 12, 2],
  [30, 12, 3],
  [5, 12, 1],
  [30, 48, 1],
])('%i entries at %i a page give %i pages', (entries, perPage, pages) => {
  expect(pageCount(entries, perPage)).toBe(pages);
});

it('a page shows its slice of the list', () => {
  const list = Array.from({ length: 30 }, (_, i) => i);
  expect(pageEntries(list, 3, 12)).toEqual([24, 25, 26, 27, 28, 29]);
});

it.each([
  [1, 1, [1]],
  [2, 3, [1, 2, 3]],
  [5, 5, [1, 2, 3, 4, 5]],
  [2, 10, [1, 2, 3, 4, 5]],
  [3, 10, [1, 2, 3, 4, 5]],
  [6, 10, [4, 5, 6, 7, 8]],
  [8, 10, [6, 7, 8, 9, 10]],
  [9, 10, [6, 7, 8, 9, 10]],
  [10, 10, [6, 7, 8, 9, 10]],
  [4, 7, [2, 3, 4, 5, 6]],
])('page %i of %i shows %j', (page, pages, numbers) => {
  expect(pagerNumbers(page, pages)).toEqual(numbers);
});
