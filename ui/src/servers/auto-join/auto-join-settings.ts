// The auto-join dialog's two fields; the settings they keep are declared in the settings registry.
import { SETTINGS } from '../../core/settings/registry';

const { autoJoinMinSlots, autoJoinCheckInterval } = SETTINGS;
export const AUTO_JOIN_DEFAULT_INTERVAL = autoJoinCheckInterval.fallback;
export const AUTO_JOIN_MIN_INTERVAL = autoJoinCheckInterval.min;
export const AUTO_JOIN_MAX_INTERVAL = autoJoinCheckInterval.max;
export const MIN_SLOTS_LOWEST = autoJoinMinSlots.min;
export const MIN_SLOTS_HIGHEST = autoJoinMinSlots.max;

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
