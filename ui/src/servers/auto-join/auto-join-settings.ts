// The auto-join dialog's two settings, kept as decimal texts in local storage.
import { decode, readStored, writeText } from '../../core/storage';

export const AUTO_JOIN_MIN_SLOTS_KEY = 'autoJoinMinSlots';
export const AUTO_JOIN_INTERVAL_KEY = 'autoJoinCheckInterval';
export const AUTO_JOIN_DEFAULT_MIN_SLOTS = 4;
export const AUTO_JOIN_DEFAULT_INTERVAL = 7;
export const AUTO_JOIN_MIN_INTERVAL = 2;
export const AUTO_JOIN_MAX_INTERVAL = 300;
export const MIN_SLOTS_LOWEST = 1;
export const MIN_SLOTS_HIGHEST = 10;

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/** A field's text as the minimum of free slots: not a number or 0 gives 1. */
export function clampMinSlots(text: string | number): number {
  const value = parseInt(String(text), 10);
  return clamp(Number.isNaN(value) || value === 0 ? MIN_SLOTS_LOWEST : value, MIN_SLOTS_LOWEST, MIN_SLOTS_HIGHEST);
}

/** A field's text as whole seconds between checks: not a number or negative gives the default. */
export function clampCheckInterval(text: string | number): number {
  const value = parseInt(String(text), 10);
  const seconds = Number.isNaN(value) || value < 0 ? AUTO_JOIN_DEFAULT_INTERVAL : value;
  return clamp(seconds, AUTO_JOIN_MIN_INTERVAL, AUTO_JOIN_MAX_INTERVAL);
}

const readInteger = (key: string, fallback: number) => readStored(key, decode.integer, fallback);

export interface AutoJoinSettings {
  minSlots: number;
  interval: number;
}

/** Held in the dialog's ranges too, so a hand-edited 0 cannot make the checks spin. */
export function readAutoJoinSettings(): AutoJoinSettings {
  return {
    minSlots: clamp(
      readInteger(AUTO_JOIN_MIN_SLOTS_KEY, AUTO_JOIN_DEFAULT_MIN_SLOTS),
      MIN_SLOTS_LOWEST,
      MIN_SLOTS_HIGHEST,
    ),
    interval: clamp(
      readInteger(AUTO_JOIN_INTERVAL_KEY, AUTO_JOIN_DEFAULT_INTERVAL),
      AUTO_JOIN_MIN_INTERVAL,
      AUTO_JOIN_MAX_INTERVAL,
    ),
  };
}

export function saveAutoJoinSettings({ minSlots, interval }: AutoJoinSettings): void {
  const failed = (error: unknown) => console.error('Failed to save auto-join settings:', error);
  if (writeText(AUTO_JOIN_MIN_SLOTS_KEY, String(minSlots), failed))
    writeText(AUTO_JOIN_INTERVAL_KEY, String(interval), failed);
}
