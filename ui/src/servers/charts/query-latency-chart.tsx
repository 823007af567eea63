import { useMemo } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import type { QueryStatsPoint } from '../../core/records/server-answers';
import { AreaChart } from './area-chart';
import { latencyChart } from './chart-data';

export function QueryLatencyChart({ stats }: { stats: readonly QueryStatsPoint[] }) {
  const { t } = useI18n();
  const chart = useMemo(() => latencyChart(stats), [stats]);
  return <AreaChart data={chart} label={t.queryLatencyChart} />;
}
