import { memo, type ReactNode } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { cn } from '../../core/ui/cn';
import { PER_PAGE_OPTIONS } from './filter-options';
import { ChevronLeftIcon, ChevronRightIcon } from './icons';
import { PAGE_ELLIPSIS, pageWindow } from './page-window';
import { usePageControl, type PageOverrides } from './use-page-control';

export type PaginationProps = PageOverrides;

const stepButton =
  'flex h-9 w-9 items-center justify-center rounded-lg border border-gray-200 bg-white text-gray-600 hover:bg-gray-50 disabled:cursor-not-allowed disabled:opacity-40 dark:border-gray-700 dark:bg-gray-800 dark:text-gray-300 dark:hover:bg-gray-700';

function StepButtons({
  current,
  total,
  loading,
  goTo,
  children,
}: ReturnType<typeof usePageControl> & { children?: ReactNode }) {
  const { t } = useI18n();
  return (
    <>
      <button
        type="button"
        aria-label={t.prevPage}
        title={t.prevPage}
        className={stepButton}
        disabled={loading || current <= 1}
        onClick={() => goTo(current - 1)}
      >
        <ChevronLeftIcon />
      </button>
      {children}
      <button
        type="button"
        aria-label={t.nextPage}
        title={t.nextPage}
        className={stepButton}
        disabled={loading || current >= total}
        onClick={() => goTo(current + 1)}
      >
        <ChevronRightIcon />
      </button>
    </>
  );
}

/** Below the list: the summary and the page window. Absent for a single page. */
export const Pagination = memo(function Pagination(props: PaginationProps) {
  const { t } = useI18n();
  const control = usePageControl(props);
  const { current, total, servers, loading, goTo } = control;
  if (total <= 1) return null;
  return (
    <nav className="flex flex-wrap items-center justify-between gap-3 py-2">
      <p className="text-sm text-gray-600 dark:text-gray-400">
        <strong className="font-semibold text-gray-900 dark:text-gray-100">{servers}</strong> {t.serversCount},{t.page}{' '}
        <strong className="font-semibold text-blue-600 dark:text-blue-400">{current}</strong>/{total}
      </p>
      <div className="flex items-center gap-1.5">
        <StepButtons {...control}>
          {pageWindow(current, total).map((entry, i) =>
            entry === PAGE_ELLIPSIS ? (
              <span
                key={`gap-${i}`}
                aria-hidden="true"
                className="px-1.5 text-xs tracking-widest text-gray-400 select-none"
              >
                {PAGE_ELLIPSIS}
              </span>
            ) : (
              <button
                key={entry}
                type="button"
                aria-current={entry === current ? 'page' : undefined}
                disabled={loading}
                onClick={() => goTo(entry)}
                className={cn(
                  'h-9 min-w-9 rounded-lg px-2.5 text-sm font-medium tabular-nums disabled:cursor-not-allowed',
                  entry === current
                    ? 'bg-gradient-to-r from-blue-500 to-purple-600 text-white shadow-sm'
                    : 'border border-gray-200 bg-white text-gray-700 hover:bg-gray-50 disabled:opacity-40 dark:border-gray-700 dark:bg-gray-800 dark:text-gray-200 dark:hover:bg-gray-700',
                )}
              >
                {entry}
              </button>
            ),
          )}
        </StepButtons>
      </div>
    </nav>
  );
});

export type PaginationBarProps = PageOverrides;

/** Above the list: the count, the page size and, for more than one page, the page steps. */
export const PaginationBar = memo(function PaginationBar(props: PaginationBarProps) {
  const { t } = useI18n();
  const { perPage, setPerPage } = useAppStore();
  const control = usePageControl(props);
  const { current, total, servers } = control;
  return (
    <div className="flex flex-wrap items-center justify-between gap-3 py-2">
      <div className="flex items-center gap-4 text-sm text-gray-600 dark:text-gray-400">
        <span>
          <strong className="font-semibold text-gray-900 dark:text-gray-100">{servers}</strong> {t.serversCount}
        </span>
        <label className="flex items-center gap-2">
          {t.perPage}
          <select
            value={perPage}
            onChange={(e) => setPerPage(parseInt(e.target.value, 10))}
            className="h-8 rounded-lg border border-gray-200 bg-white px-2 text-sm text-gray-800 dark:border-gray-700 dark:bg-gray-800 dark:text-gray-100"
          >
            {PER_PAGE_OPTIONS.map((size) => (
              <option key={size} value={size}>
                {size}
              </option>
            ))}
          </select>
        </label>
      </div>
      {total > 1 && (
        <div className="flex items-center gap-2 text-sm text-gray-600 dark:text-gray-400">
          <StepButtons {...control}>
            <span className="px-1 tabular-nums">
              第 <strong className="font-semibold text-blue-600 dark:text-blue-400">{current}</strong>/{total} 页
            </span>
          </StepButtons>
        </div>
      )}
    </div>
  );
});
