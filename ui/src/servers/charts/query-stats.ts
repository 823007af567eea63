import type { QueryStatsPoint } from '../../core/records/server-answers';

/** Latencies above this many milliseconds are shown in red. */
export const SLOW_QUERY_MS = 500;
/** Success rates below this percentage are shown in red. */
export const LOW_SUCCESS_RATE = 90;

export const isSlowQuery = (ms: number) => ms > SLOW_QUERY_MS;
export const isLowSuccessRate = (percent: number) => percent < LOW_SUCCESS_RATE;

export interface QueryStatsSummary {
  totalQueries: number;
  avgLatency: number;
  maxLatency: number;
  successRate: number;
}

/**
 * Totals over the site's query intervals. The average weighs each interval by its queries and
 * skips intervals without a measurement (average 0 or less).
 */
export function summarizeQueryStats(points: readonly QueryStatsPoint[]): QueryStatsSummary {
  let totalQueries = 0;
  let successes = 0;
  let weighted = 0;
  let measured = 0;
  let maxLatency = 0;
  for (const p of points) {
    totalQueries += p.query_count;
    successes += p.success_count;
    if (p.avg_latency > 0) {
      weighted += p.avg_latency * p.query_count;
      measured += p.query_count;
    }
    if (p.max_latency > maxLatency) maxLatency = p.max_latency;
  }
  return {
    totalQueries,
    successRate: totalQueries === 0 ? 0 : (successes * 100) / totalQueries,
    avgLatency: measured === 0 ? 0 : weighted / measured,
    maxLatency,
  };
}
