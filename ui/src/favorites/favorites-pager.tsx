// The two pagers of the favourites list: a compact one above it, the numbered one below.
import { cn } from '../core/ui/cn';
import { pagerNumbers } from './paging';

export interface PagerProps {
  page: number;
  pages: number;
  onPage: (page: number) => void;
}

const step =
  'flex h-8 min-w-8 items-center justify-center rounded-lg border border-gray-200 bg-white px-2 text-sm text-gray-600 hover:bg-gray-50 disabled:cursor-not-allowed disabled:opacity-40 dark:border-gray-700 dark:bg-gray-800 dark:text-gray-300 dark:hover:bg-gray-700';

export function CompactPager({ page, pages, onPage }: PagerProps) {
  return (
    <div className="flex items-center gap-1.5">
      <button type="button" className={step} disabled={page <= 1} onClick={() => onPage(page - 1)}>
        ‹
      </button>
      <span className="min-w-12 text-center text-sm text-gray-600 tabular-nums dark:text-gray-300">{`${page} / ${pages}`}</span>
      <button type="button" className={step} disabled={page >= pages} onClick={() => onPage(page + 1)}>
        ›
      </button>
    </div>
  );
}

export function NumberedPager({ page, pages, onPage }: PagerProps) {
  return (
    <nav data-testid="favorites-pager" className="flex items-center justify-center gap-1.5 py-2">
      <button type="button" className={step} disabled={page <= 1} onClick={() => onPage(1)}>
        «
      </button>
      <button type="button" className={step} disabled={page <= 1} onClick={() => onPage(page - 1)}>
        ‹
      </button>
      {pagerNumbers(page, pages).map((n) => (
        <button
          key={n}
          type="button"
          aria-current={n === page ? 'page' : undefined}
          onClick={() => onPage(n)}
          className={cn(
            step,
            'tabular-nums',
            n === page &&
              'border-blue-600 bg-blue-600 text-white hover:bg-blue-700 dark:border-blue-500 dark:bg-blue-600 dark:text-white dark:hover:bg-blue-500',
          )}
        >
          {n}
        </button>
      ))}
      <button type="button" className={step} disabled={page >= pages} onClick={() => onPage(page + 1)}>
        ›
      </button>
      <button type="button" className={step} disabled={page >= pages} onClick={() => onPage(pages)}>
        »
      </button>
    </nav>
  );
}
