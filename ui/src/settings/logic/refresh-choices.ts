// The choices of the list's auto refresh interval on the settings page, and its custom field.
import type { TranslationKey } from '../../core/i18n/en';

export const MIN_CUSTOM_INTERVAL = 10;

export const REFRESH_CHOICES: ReadonlyArray<{ value: number; labelKey: TranslationKey }> = [
  { value: 0, labelKey: 'refreshOff' },
  { value: 30, labelKey: 'refreshSeconds' },
  { value: 60, labelKey: 'refreshMinute' },
  { value: 120, labelKey: 'refresh2Minutes' },
  { value: 300, labelKey: 'refresh5Minutes' },
  { value: 600, labelKey: 'refresh10Minutes' },
];

export function isPresetInterval(value: number): boolean {
  return REFRESH_CHOICES.some((choice) => choice.value === value);
}

/** The custom field takes an empty text or digits only. */
export function isCustomText(text: string): boolean {
  return /^\d*$/.test(text);
}

/** While typing: a text worth at least the minimum becomes the interval at once; else none. */
export function typedInterval(text: string): number | null {
  if (text === '') return null;
  const value = parseInt(text, 10);
  return value >= MIN_CUSTOM_INTERVAL ? value : null;
}

/** On leaving the field: an empty text or one below the minimum becomes the minimum. */
export function settledInterval(text: string): number {
  const value = text === '' ? NaN : parseInt(text, 10);
  return Number.isNaN(value) || value < MIN_CUSTOM_INTERVAL ? MIN_CUSTOM_INTERVAL : value;
}
