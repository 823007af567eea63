import { describe, expect, it } from 'vitest';
import { en } from '../../core/i18n/en';
import { ja } from '../../core/i18n/ja';
import { formatLocalClock, formatLocalDateTime, localeOf, sessionTimestamp } from './format-date';
import { formatSessionDuration } from './format-duration';
import { isLowSuccessRate, isSlowQuery, summarizeQueryStats } from './query-stats';

describe('formatSessionDuration', () => {
  it.each([
    [0, '0s'],
    [42, '42s'],
    [59, '59s'],
    [60, '1 minutes'],
    [3599, '59 minutes'],
    [3600, '1 hours'],
    [3725, '1 hours 2 minutes'],
    [7200, '2 hours'],
    [90061, '25 hours 1 minutes'],
  ])('%i seconds → %s', (seconds, text) => {
    expect(formatSessionDuration(seconds, en)).toBe(text);
  });

  it("uses the table's unit words", () => {
    expect(formatSessionDuration(3725, ja)).toBe(`1 ${ja.hoursUnit} 2 ${ja.minutesUnit}`);
  });
});

describe('formatLocalDateTime', () => {
  it.each([
    ['2026-03-07T08:05:00Z', 'en', 'UTC', 'Mar 7, 08:05 AM'],
    ['2026-03-07T08:05:00Z', 'ja', 'UTC', '3月7日 08:05'],
    ['2026-03-07T08:05:00Z', 'zh-CN', 'UTC', '3月7日 08:05'],
    ['2026-03-07T08:05:00Z', 'ko', 'UTC', '3월 7일 AM 08:05'],
    ['2026-03-07T08:05:00Z', 'zh-CN', 'Asia/Shanghai', '3月7日 16:05'],
    // Digits that are no date are Unix seconds, also with something after them.
    ['1772870700', 'zh-CN', 'UTC', '3月7日 08:05'],
    ['1772870700.25', 'zh-CN', 'UTC', '3月7日 08:05'],
    ['', 'en', 'UTC', ''],
    ['de_dust2', 'en', 'UTC', ''],
  ])('%j in %s (%s) → %j', (value, language, zone, text) => {
    expect(formatLocalDateTime(value, language, zone)).toBe(text);
  });

  it('reads the clock of a date and falls back to en-US for unknown languages', () => {
    expect(formatLocalClock('2026-03-07T18:05:00Z', 'zh-CN', 'UTC')).toBe('18:05');
    expect(formatLocalClock('nonsense', 'zh-CN', 'UTC')).toBe('');
    expect(['en', 'ja', 'zh-CN', 'zh-TW', 'ko', 'fr'].map(localeOf)).toEqual([
      'en-US',
      'ja-JP',
      'zh-CN',
      'zh-TW',
      'ko-KR',
      'en-US',
    ]);
  });

  it("takes a history entry's timestamp, else when it started", () => {
    expect(sessionTimestamp({ timestamp: 'a', started_at: 'b' })).toBe('a');
    expect(sessionTimestamp({ timestamp: '', started_at: 'b' })).toBe('b');
    expect(sessionTimestamp({})).toBe('');
  });
});

const interval = (query_count: number, success_count: number, avg_latency: number, max_latency: number) => ({
  timestamp: 0,
  query_count,
  success_count,
  avg_latency,
  max_latency,
});

describe('summarizeQueryStats', () => {
  it.each([
    [
      'intervals without a measurement do not count for the average',
      [interval(10, 9, 100, 300), interval(30, 30, 0, 50)],
      { totalQueries: 40, successRate: 97.5, avgLatency: 100, maxLatency: 300 },
    ],
    [
      'the average weighs intervals by their queries',
      [interval(10, 10, 100, 120), interval(30, 27, 200, 250)],
      { totalQueries: 40, successRate: 92.5, avgLatency: 175, maxLatency: 250 },
    ],
    ['nothing measured', [interval(0, 0, -1, 0)], { totalQueries: 0, successRate: 0, avgLatency: 0, maxLatency: 0 }],
    ['no intervals', [], { totalQueries: 0, successRate: 0, avgLatency: 0, maxLatency: 0 }],
  ])('%s', (_name, points, summary) => {
    expect(summarizeQueryStats(points)).toEqual(summary);
  });

  it.each([
    [500, false],
    [500.1, true],
    [12, false],
  ])('a latency of %f ms is slow: %s', (ms, slow) => {
    expect(isSlowQuery(ms)).toBe(slow);
  });

  it.each([
    [90, false],
    [89.9, true],
    [100, false],
  ])('a success rate of %f %% is low: %s', (rate, low) => {
    expect(isLowSuccessRate(rate)).toBe(low);
  });
});
