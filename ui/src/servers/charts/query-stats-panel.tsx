import { useState } from 'react';
import { apiGetA2sDebug } from '../../core/api/servers-api';
import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { ChevronRightIcon, Spinner } from '../list-controls/icons';
import { readQueryStats, type QueryRecord } from '../../core/records/server-answers';
import { ChartLegend } from './chart-legend';
import { formatDate } from './format-date';
import { QueryLatencyChart } from './query-latency-chart';
import { isLowSuccessRate, isSlowQuery, summarizeQueryStats } from './query-stats';
import { usePanelData } from './use-panel-data';

const LOADING = 'Loading...';
const UNKNOWN_ERROR = 'Unknown error';
const LOAD_FAILED = 'Failed to load';
// What toLocaleString() writes by default: date and time with seconds.
const RECORD_TIME: Intl.DateTimeFormatOptions = {
  year: 'numeric',
  month: 'numeric',
  day: 'numeric',
  hour: 'numeric',
  minute: '2-digit',
  second: '2-digit',
};

/** The decoded answer, when there is anything in it to show. */
export function a2sDataOf(record: QueryRecord): object | null {
  const data = record.a2s_data;
  return typeof data === 'object' && data !== null && Object.keys(data).length > 0 ? data : null;
}

function Tile({ value, label, tone }: { value: string; label: string; tone: 'plain' | 'blue' | 'red' | 'green' }) {
  return (
    <div className="rounded-xl bg-white p-3 text-center ring-1 ring-gray-200 dark:bg-gray-800 dark:ring-gray-700">
      <p
        className={cn(
          'text-lg font-bold tabular-nums',
          tone === 'plain' && 'text-gray-900 dark:text-gray-100',
          tone === 'blue' && 'text-blue-600 dark:text-blue-400',
          tone === 'red' && 'text-red-600 dark:text-red-400',
          tone === 'green' && 'text-emerald-600 dark:text-emerald-400',
        )}
      >
        {value}
      </p>
      <p className="mt-0.5 text-xs text-gray-500 dark:text-gray-400">{label}</p>
    </div>
  );
}

const badge = 'rounded-full px-2 py-0.5 text-xs font-medium';

export function QueryStatsPanel({ serverAddress }: { serverAddress: string }) {
  const { t } = useI18n();
  const [openRecord, setOpenRecord] = useState<number | null>(null);
  const { data, loading, error } = usePanelData(
    async () => readQueryStats(await apiGetA2sDebug(serverAddress)),
    LOAD_FAILED,
    [serverAddress],
  );

  if (loading) {
    return (
      <div className="flex items-center justify-center gap-2 py-6 text-sm text-gray-500 dark:text-gray-400">
        <Spinner className="text-blue-500" />
        {LOADING}
      </div>
    );
  }
  const failure = error ?? (data && !data.success ? data.error || UNKNOWN_ERROR : null);
  if (failure !== null || !data) {
    return <p className="py-6 text-center text-sm text-red-600 dark:text-red-400">{failure}</p>;
  }
  const { records, stats } = data;
  if (records.length === 0 && stats.length === 0) {
    return <p className="py-6 text-center text-sm text-gray-500 dark:text-gray-400">{t.queryNoRecords}</p>;
  }

  const summary = summarizeQueryStats(stats);
  return (
    <div className="flex flex-col gap-4">
      {stats.length > 0 && (
        <>
          <div className="grid grid-cols-2 gap-2 sm:grid-cols-4">
            <Tile value={String(summary.totalQueries)} label={t.queryTotalQueries} tone="plain" />
            <Tile value={`${summary.avgLatency.toFixed(1)}ms`} label={t.queryAvgLatency} tone="blue" />
            <Tile
              value={`${summary.maxLatency.toFixed(1)}ms`}
              label={t.queryMaxLatency}
              tone={isSlowQuery(summary.maxLatency) ? 'red' : 'plain'}
            />
            <Tile
              value={`${summary.successRate.toFixed(1)}%`}
              label={t.querySuccessRate}
              tone={isLowSuccessRate(summary.successRate) ? 'red' : 'green'}
            />
          </div>
          <div className="rounded-xl bg-white p-3 ring-1 ring-gray-200 dark:bg-gray-800 dark:ring-gray-700">
            <h4 className="text-sm font-semibold text-gray-800 dark:text-gray-100">{t.queryLatencyChart}</h4>
            <p className="mb-2 text-xs text-gray-500 dark:text-gray-400">{t.queryLatencyChartDesc}</p>
            <QueryLatencyChart stats={stats} />
            <ChartLegend
              entries={[
                { label: t.queryAvgLatency, swatch: 'blue' },
                { label: t.queryMaxLatency, swatch: 'amber' },
              ]}
            />
          </div>
        </>
      )}
      {records.length > 0 && (
        <div>
          <h4 className="mb-2 text-sm font-semibold text-gray-800 dark:text-gray-100">{t.queryRecentRecords}</h4>
          <ol className="flex flex-col gap-2">
            {records.map((record, i) => {
              const a2s = a2sDataOf(record);
              const expanded = openRecord === i;
              return (
                <li
                  key={i}
                  data-testid="query-record"
                  className={cn(
                    'rounded-lg border p-3 text-xs',
                    record.success
                      ? 'border-gray-200 bg-white dark:border-gray-700 dark:bg-gray-800'
                      : 'border-red-200 bg-red-50 dark:border-red-500/30 dark:bg-red-500/10',
                  )}
                >
                  <div className="flex flex-wrap items-center gap-2">
                    <span className="font-mono text-gray-500 dark:text-gray-400">#{i + 1}</span>
                    <span
                      className={cn(
                        badge,
                        record.success
                          ? 'bg-emerald-100 text-emerald-700 dark:bg-emerald-500/20 dark:text-emerald-300'
                          : 'bg-red-100 text-red-700 dark:bg-red-500/20 dark:text-red-300',
                      )}
                    >
                      {record.success ? t.querySuccess : t.queryFailed}
                    </span>
                    {record.duration_ms > 0 && (
                      <span
                        className={cn(
                          badge,
                          'tabular-nums',
                          isSlowQuery(record.duration_ms)
                            ? 'bg-red-100 text-red-700 dark:bg-red-500/20 dark:text-red-300'
                            : 'bg-blue-100 text-blue-700 dark:bg-blue-500/20 dark:text-blue-300',
                        )}
                      >
                        {record.duration_ms.toFixed(2)}ms
                      </span>
                    )}
                    <span
                      className={cn(
                        badge,
                        record.is_from_node
                          ? 'bg-purple-100 text-purple-700 dark:bg-purple-500/20 dark:text-purple-300'
                          : 'bg-gray-100 text-gray-600 dark:bg-gray-700 dark:text-gray-300',
                      )}
                    >
                      {record.is_from_node ? `${t.queryRemoteNode}: ${record.node_name}` : t.queryLocalNode}
                    </span>
                    <span className="ml-auto text-gray-500 tabular-nums dark:text-gray-400">
                      {formatDate(new Date(record.timestamp * 1000), undefined, RECORD_TIME)}
                    </span>
                  </div>
                  {record.error_message && (
                    <p className="mt-1.5 text-red-600 dark:text-red-400">
                      {t.queryError}: {record.error_message}
                    </p>
                  )}
                  {a2s && (
                    <div className="mt-1.5">
                      <button
                        type="button"
                        aria-expanded={expanded}
                        onClick={() => setOpenRecord(expanded ? null : i)}
                        className="flex items-center gap-1 text-blue-600 hover:underline dark:text-blue-400"
                      >
                        <ChevronRightIcon className={cn('h-3 w-3 transition-transform', expanded && 'rotate-90')} />
                        {t.queryA2SData} ({t.queryClickToExpand})
                      </button>
                      {expanded && (
                        <pre className="mt-1.5 max-h-40 overflow-auto rounded-md bg-gray-900 p-2 font-mono text-[11px] leading-relaxed text-gray-100">
                          {JSON.stringify(a2s, null, 2)}
                        </pre>
                      )}
                    </div>
                  )}
                </li>
              );
            })}
          </ol>
        </div>
      )}
    </div>
  );
}
