import { useState } from 'react';
import { apiGetMapHistory } from '../../core/api/servers-api';
import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { ChartIcon, ClockIcon, MapIcon, Spinner } from '../list-controls/icons';
import { readMapHistory, type MapSession } from '../../core/records/server-answers';
import { formatLocalDateTime, sessionTimestamp } from './format-date';
import { formatSessionDuration } from './format-duration';
import { MapSessionModal } from './map-session-modal';
import { usePanelData } from './use-panel-data';

export const MAP_HISTORY_PAGE_SIZE = 5;

const CURRENT_MARK = '● 当前';
const NO_MAP_HISTORY = '暂无地图历史记录';

/** The site always sends the average; a session without one shows none rather than failing. */
export function averagePlayersText(session: MapSession): string | null {
  const avg = session.avg_players;
  return typeof avg === 'number' && Number.isFinite(avg) ? avg.toFixed(1) : null;
}

const durationPill =
  'rounded-full bg-gray-100 px-2 py-0.5 text-xs font-medium text-gray-600 tabular-nums dark:bg-gray-700 dark:text-gray-300';

export function MapHistoryPanel({ serverAddress }: { serverAddress: string }) {
  const { t, language } = useI18n();
  const [page, setPage] = useState(1);
  const [open, setOpen] = useState<{ session: MapSession; current: boolean } | null>(null);
  const { data, loading, error } = usePanelData(
    async () => readMapHistory(await apiGetMapHistory(serverAddress, page, MAP_HISTORY_PAGE_SIZE)),
    t.loadMapHistoryFailed,
    [serverAddress, page, language],
  );

  if (loading) {
    return (
      <div className="flex items-center justify-center gap-2 py-6 text-sm text-gray-500 dark:text-gray-400">
        <Spinner className="text-blue-500" />
        {t.loadMapHistory}...
      </div>
    );
  }
  if (error !== null || !data) {
    return <p className="py-6 text-center text-sm text-gray-500 dark:text-gray-400">{error}</p>;
  }

  const totalPages = Math.max(1, data.totalPages);
  const turn = (to: number) => setPage(Math.min(Math.max(1, to), totalPages));

  let list;
  if (data.sessions.length > 0) {
    list = (
      <ul className="flex flex-col gap-2">
        {data.sessions.map((session, i) => {
          const current = page === 1 && i === 0;
          const average = averagePlayersText(session);
          return (
            <li key={`${session.start_time}-${i}`}>
              <button
                type="button"
                onClick={() => setOpen({ session, current })}
                className={cn(
                  'flex w-full items-center gap-3 rounded-lg border px-3 py-2.5 text-left',
                  current
                    ? 'border-emerald-200 bg-emerald-50 hover:bg-emerald-100 dark:border-emerald-500/30 dark:bg-emerald-500/10 dark:hover:bg-emerald-500/15'
                    : 'border-gray-200 bg-white hover:bg-gray-50 dark:border-gray-700 dark:bg-gray-800 dark:hover:bg-gray-700/60',
                )}
              >
                <MapIcon className={current ? 'text-emerald-600 dark:text-emerald-400' : 'text-gray-400'} />
                <span className="min-w-0 flex-1">
                  <span className="flex items-center gap-2 text-sm font-medium text-gray-900 dark:text-gray-100">
                    <span className="truncate">{session.map_name}</span>
                    {current && (
                      <span className="shrink-0 animate-pulse text-xs font-semibold text-emerald-600 dark:text-emerald-400">
                        {CURRENT_MARK}
                      </span>
                    )}
                  </span>
                  <span className="mt-0.5 flex items-center gap-1 text-xs text-gray-500 dark:text-gray-400">
                    <ClockIcon className="h-3 w-3" />
                    {formatLocalDateTime(session.start_time, language)}
                  </span>
                </span>
                {average !== null && (
                  <span className="text-xs text-gray-600 tabular-nums dark:text-gray-300">👥 {average}</span>
                )}
                <span className={durationPill}>{formatSessionDuration(session.duration_secs, t)}</span>
                <ChartIcon className="text-blue-500" />
              </button>
            </li>
          );
        })}
      </ul>
    );
  } else if (data.history.length === 0) {
    list = (
      <p className="flex items-center justify-center gap-2 py-6 text-sm text-gray-500 dark:text-gray-400">
        <MapIcon />
        {NO_MAP_HISTORY}
      </p>
    );
  } else {
    list = (
      <ul className="flex flex-col gap-2">
        {data.history.map((entry, i) => (
          <li
            key={`${entry.timestamp}-${i}`}
            className="flex items-center gap-3 rounded-lg border border-gray-200 bg-white px-3 py-2.5 dark:border-gray-700 dark:bg-gray-800"
          >
            <span className="min-w-0 flex-1">
              <span className="block truncate text-sm font-medium text-gray-900 dark:text-gray-100">
                {entry.map_name}
              </span>
              <span className="mt-0.5 flex items-center gap-1 text-xs text-gray-500 dark:text-gray-400">
                <ClockIcon className="h-3 w-3" />
                {formatLocalDateTime(sessionTimestamp(entry), language)}
              </span>
            </span>
            {entry.duration_seconds !== undefined && entry.duration_seconds > 0 && (
              <span className={durationPill}>{formatSessionDuration(entry.duration_seconds, t)}</span>
            )}
          </li>
        ))}
      </ul>
    );
  }

  const pageButton =
    'h-8 rounded-lg border border-gray-200 bg-white px-3 text-xs font-medium text-gray-700 hover:bg-gray-50 disabled:cursor-not-allowed disabled:opacity-40 dark:border-gray-700 dark:bg-gray-800 dark:text-gray-200 dark:hover:bg-gray-700';
  return (
    <div>
      {list}
      {totalPages > 1 && (
        <div className="mt-3 flex items-center justify-center gap-3 text-xs text-gray-600 dark:text-gray-400">
          <button type="button" className={pageButton} disabled={page <= 1} onClick={() => turn(page - 1)}>
            {t.prevPage}
          </button>
          <span className="tabular-nums">
            {page} / {totalPages}
          </span>
          <button type="button" className={pageButton} disabled={page >= totalPages} onClick={() => turn(page + 1)}>
            {t.nextPage}
          </button>
        </div>
      )}
      {open && <MapSessionModal session={open.session} isCurrentMap={open.current} onClose={() => setOpen(null)} />}
    </div>
  );
}
