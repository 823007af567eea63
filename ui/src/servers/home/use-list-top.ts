// A new page of the list starts at its top: a page turned from the controls below the list
// brings the list's top back into view, under the header.
import { useEffect, useRef } from 'react';

export function useListTopOnPageChange<T extends HTMLElement>(page: number) {
  const list = useRef<T>(null);
  const shownPage = useRef(page);
  useEffect(() => {
    if (shownPage.current === page) return;
    shownPage.current = page;
    const element = list.current;
    if (!element) return;
    // The document's scroll padding is the header that lies over the window's top.
    const covered = parseFloat(getComputedStyle(document.documentElement).scrollPaddingTop) || 0;
    // Only upwards: a page change made above the list (a filter) leaves the view where it is.
    if (element.getBoundingClientRect().top < covered) element.scrollIntoView({ block: 'start' });
  }, [page]);
  return list;
}
