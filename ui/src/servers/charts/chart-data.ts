// The three charts of the server panels: their series, colours and point labels.
import type { MapSession, PlayerCountPoint, QueryStatsPoint } from '../../core/records/server-answers';
import type { AreaChartData, ChartSeries } from './area-chart-layout';
import { CLOCK, MONTH_DAY, formatDate, parseSiteDate } from './format-date';

const AMBER = '#f59e0b';
const BLUE = '#3b82f6';
const COUNT_FONT = '11px sans-serif';
const LATENCY_FONT = '10px sans-serif';
/** Point labels of the player charts read the same whatever the UI language. */
const PLAYER_LABEL_LOCALE = 'zh-CN';

const series = (values: number[], stroke: string, fill: string, drawn: boolean): ChartSeries => ({
  values,
  stroke,
  fill,
  drawn,
});
const botsSeries = (values: number[]) =>
  series(
    values,
    AMBER,
    'rgba(245, 158, 11, 0.15)',
    values.some((v) => v > 0),
  );
const playersSeries = (values: number[]) => series(values, BLUE, 'rgba(59, 130, 246, 0.2)', true);

export const LONG_PERIODS = new Set(['7d', '30d']);

/** A point's time as the site sends it: an ISO text or milliseconds since 1970. */
function pointDate(timestamp: string | number): Date {
  return new Date(timestamp);
}

export function playerCountChart(
  points: readonly PlayerCountPoint[],
  period: string,
  timeZone?: string,
): AreaChartData {
  const options = LONG_PERIODS.has(period) ? MONTH_DAY : CLOCK;
  return {
    labels: points.map((p) => formatDate(pointDate(p.timestamp), PLAYER_LABEL_LOCALE, options, timeZone)),
    series: [botsSeries(points.map((p) => p.bots)), playersSeries(points.map((p) => p.players))],
    left: 40,
    gridSuffix: '',
    gridFont: COUNT_FONT,
  };
}

/** Samples lie evenly over the session; a single one at its end. */
export function sessionCurveChart(session: MapSession, timeZone?: string): AreaChartData {
  const players = session.player_history;
  const n = players.length;
  const step = n > 1 ? session.duration_secs / (n - 1) : session.duration_secs;
  const offset = (i: number) => (n > 1 ? i * step : step);
  const start = parseSiteDate(session.start_time);
  const bots = players.map((_, i) => session.bot_history?.[i] ?? 0);
  return {
    labels: players.map((_, i) =>
      start ? formatDate(new Date(start.getTime() + offset(i) * 1000), PLAYER_LABEL_LOCALE, CLOCK, timeZone) : '',
    ),
    series: [botsSeries(bots), playersSeries([...players])],
    left: 40,
    gridSuffix: '',
    gridFont: COUNT_FONT,
  };
}

export function hasBots(session: MapSession): boolean {
  return (session.bot_history ?? []).some((v) => v > 0);
}

export function latencyChart(stats: readonly QueryStatsPoint[], timeZone?: string): AreaChartData {
  return {
    labels: stats.map((p) => formatDate(new Date(p.timestamp * 1000), undefined, CLOCK, timeZone)),
    series: [
      series(
        stats.map((p) => p.max_latency),
        AMBER,
        'rgba(245, 158, 11, 0.1)',
        true,
      ),
      series(
        stats.map((p) => p.avg_latency),
        BLUE,
        'rgba(59, 130, 246, 0.15)',
        true,
      ),
    ],
    left: 50,
    gridSuffix: 'ms',
    gridFont: LATENCY_FONT,
  };
}
