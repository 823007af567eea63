// What a stored setting is, and the one way to read and write one. The settings themselves are
// declared in registry.ts.
import { readStoredText, writeStoredText } from '../storage/storage';

/** A setting kept under one local storage key; `F` is its fallback when that differs from a value. */
export interface Setting<T, F = T> {
  readonly key: string;
  /** The stored text as a value; undefined when it is none, so the fallback holds. */
  readonly decode: (text: string) => T | undefined;
  /** When the key is missing, storage cannot be read or the text is no value. */
  readonly fallback: F;
  /** The stored text of a value. */
  readonly encode: (value: T) => string;
  /** Brings a value into the setting's range before it is written and shown. */
  readonly normalize?: (value: T) => T;
  /** Named in the console line of a failed write; without a name the failure is dropped quietly. */
  readonly name?: string;
  /**
   * Each write is also dispatched on this window as a storage event, which the browser sends only
   * to other windows, so two controls of the same setting agree.
   */
  readonly announced?: boolean;
}

/** What reading the setting gives. */
export type SettingValue<S> = S extends Setting<infer T, infer F> ? T | F : never;

export function decodeSetting<T, F>(setting: Setting<T, F>, text: string | null): T | F {
  if (text === null) return setting.fallback;
  const value = setting.decode(text);
  return value === undefined ? setting.fallback : value;
}

export function readSetting<T, F>(setting: Setting<T, F>): T | F {
  return decodeSetting(setting, readStoredText(setting.key));
}

export function normalizeSetting<T, F>(setting: Setting<T, F>, value: T): T {
  return setting.normalize ? setting.normalize(value) : value;
}

/** Stores the value; never throws. Tells whether it was stored. */
export function writeSetting<T, F>(setting: Setting<T, F>, value: T): boolean {
  const text = setting.encode(normalizeSetting(setting, value));
  const { name } = setting;
  const stored = writeStoredText(
    setting.key,
    text,
    name === undefined ? undefined : (error) => console.error(`Failed to save ${name}:`, error),
  );
  // Also when the write failed: the controls agree for the rest of the run.
  if (setting.announced) window.dispatchEvent(new StorageEvent('storage', { key: setting.key, newValue: text }));
  return stored;
}
