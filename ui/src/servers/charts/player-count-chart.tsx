import { useMemo, useState } from 'react';
import type { TranslationKey } from '../../core/i18n/en';
import { useI18n } from '../../core/i18n/i18n-provider';
import { apiGetServerStats } from '../../core/api/servers-api';
import { cn } from '../../core/ui/cn';
import { ChartIcon, Spinner } from '../list-controls/icons';
import { readPlayerCountPoints } from '../../core/records/server-answers';
import { AreaChart } from './area-chart';
import { ChartLegend } from './chart-legend';
import { playerCountChart } from './chart-data';
import { usePanelData } from './use-panel-data';

export const CHART_PERIODS: readonly { value: string; label: TranslationKey }[] = [
  { value: '6h', label: 'period6h' },
  { value: '12h', label: 'period12h' },
  { value: '24h', label: 'period24h' },
  { value: '7d', label: 'period7d' },
  { value: '30d', label: 'period30d' },
];

const LOAD_FAILED = '加载失败';

export function PlayerCountChart({ serverId }: { serverId: string | number }) {
  const { t } = useI18n();
  const [period, setPeriod] = useState('24h');
  const { data, loading, error } = usePanelData(
    async () => readPlayerCountPoints(await apiGetServerStats(serverId, period)),
    LOAD_FAILED,
    [serverId, period],
  );
  const points = useMemo(() => data ?? [], [data]);
  const chart = useMemo(() => playerCountChart(points, period), [points, period]);

  return (
    <section className="rounded-xl bg-gray-50 p-4 dark:bg-gray-900/40">
      <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
        <h3 className="flex items-center gap-2 text-sm font-semibold text-gray-800 dark:text-gray-100">
          <ChartIcon className="text-blue-500" />
          {t.playerHistory}
        </h3>
        <div role="group" className="flex flex-wrap gap-1">
          {CHART_PERIODS.map((p) => (
            <button
              key={p.value}
              type="button"
              aria-pressed={p.value === period}
              onClick={() => setPeriod(p.value)}
              className={cn(
                'h-7 rounded-md px-2.5 text-xs font-medium',
                p.value === period
                  ? 'bg-blue-600 text-white shadow-sm'
                  : 'bg-white text-gray-600 ring-1 ring-gray-200 hover:bg-gray-100 dark:bg-gray-800 dark:text-gray-300 dark:ring-gray-700 dark:hover:bg-gray-700',
              )}
            >
              {t[p.label]}
            </button>
          ))}
        </div>
      </div>
      {loading ? (
        <div className="flex h-40 items-center justify-center text-blue-500">
          <Spinner className="h-7 w-7" />
        </div>
      ) : error !== null ? (
        <p className="flex h-40 items-center justify-center text-center text-sm text-red-600 dark:text-red-400">
          {error}
        </p>
      ) : points.length === 0 ? (
        <p className="flex h-40 items-center justify-center text-sm text-gray-500 dark:text-gray-400">
          {t.noHistoryData}
        </p>
      ) : (
        <>
          <AreaChart data={chart} label={t.playerHistory} />
          <ChartLegend
            entries={[
              { label: t.realPlayers, swatch: 'blue' },
              { label: t.bots, swatch: 'amber' },
            ]}
          />
        </>
      )}
    </section>
  );
}
