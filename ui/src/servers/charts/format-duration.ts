import type { Translations } from '../../core/i18n/en';

/** 42s, 5 minutes, 1 hours 2 minutes: the unit words stand as they are, also for 1. */
export function formatSessionDuration(seconds: number, t: Pick<Translations, 'minutesUnit' | 'hoursUnit'>): string {
  const value = Number.isFinite(seconds) ? seconds : 0;
  if (value < 60) return `${value}s`;
  if (value < 3600) return `${Math.floor(value / 60)} ${t.minutesUnit}`;
  const hours = Math.floor(value / 3600);
  const minutes = Math.floor((value % 3600) / 60);
  return minutes > 0 ? `${hours} ${t.hoursUnit} ${minutes} ${t.minutesUnit}` : `${hours} ${t.hoursUnit}`;
}
