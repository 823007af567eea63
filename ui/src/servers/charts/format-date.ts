// Date texts of the server panels. Every formatter takes an optional time zone, so that the
// same instant reads the same on every machine where that matters (tests); the views leave it out.
import type { LanguageCode } from '../../core/i18n/languages';

const LOCALES: Record<LanguageCode, string> = {
  en: 'en-US',
  ja: 'ja-JP',
  'zh-CN': 'zh-CN',
  'zh-TW': 'zh-TW',
  ko: 'ko-KR',
};

export function localeOf(language: string): string {
  return LOCALES[language as LanguageCode] ?? 'en-US';
}

const formats = new Map<string, Intl.DateTimeFormat>();

function formatter(locale: string | undefined, options: Intl.DateTimeFormatOptions, timeZone?: string) {
  const key = JSON.stringify([locale ?? '', options, timeZone ?? '']);
  let format = formats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, timeZone ? { ...options, timeZone } : options);
    formats.set(key, format);
  }
  return format;
}

const isValid = (date: Date) => !Number.isNaN(date.getTime());

export const MONTH_DAY_TIME: Intl.DateTimeFormatOptions = {
  month: 'short',
  day: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
};
export const MONTH_DAY: Intl.DateTimeFormatOptions = { month: 'short', day: 'numeric' };
export const CLOCK: Intl.DateTimeFormatOptions = { hour: '2-digit', minute: '2-digit' };

/** `locale` undefined means the web view's own default. An invalid date gives an empty text. */
export function formatDate(
  date: Date,
  locale: string | undefined,
  options: Intl.DateTimeFormatOptions,
  timeZone?: string,
): string {
  return isValid(date) ? formatter(locale, options, timeZone).format(date) : '';
}

/** A date-time text, or else a text that starts with Unix seconds; null when it is neither. */
export function parseSiteDate(value: unknown): Date | null {
  if (value === undefined || value === null || value === '') return null;
  const text = String(value);
  const date = new Date(text);
  if (isValid(date)) return date;
  const digits = /^\d+/.exec(text);
  if (!digits) return null;
  const fromSeconds = new Date(Number(digits[0]) * 1000);
  return isValid(fromSeconds) ? fromSeconds : null;
}

export function formatLocalDateTime(value: unknown, language: string, timeZone?: string): string {
  const date = parseSiteDate(value);
  return date ? formatDate(date, localeOf(language), MONTH_DAY_TIME, timeZone) : '';
}

/** Hour and minute of a site date in the UI language; empty when it cannot be read. */
export function formatLocalClock(value: unknown, language: string, timeZone?: string): string {
  const date = parseSiteDate(value);
  return date ? formatDate(date, localeOf(language), CLOCK, timeZone) : '';
}

export interface HistoryTimestamp {
  timestamp?: string;
  started_at?: string;
}

export function sessionTimestamp(entry: HistoryTimestamp): string {
  return entry.timestamp || entry.started_at || '';
}
