// A stored setting as React state: read when the component mounts, written at each change.
import { useCallback, useEffect, useState } from 'react';
import { normalizeSetting, readSetting, writeSetting, type Setting } from './setting';

/**
 * The setting's value and its setter, which stores the new value at once. An announced setting
 * also follows the storage events of its key, from this window's other controls and from other
 * windows; any other setting keeps the value read at mount until this component changes it.
 */
export function useSetting<T, F>(setting: Setting<T, F>): [T | F, (value: T) => void] {
  const [value, setValue] = useState<T | F>(() => readSetting(setting));

  useEffect(() => {
    if (!setting.announced) return;
    // A change between the first render and this subscription would otherwise be missed.
    setValue(readSetting(setting));
    const follow = (event: StorageEvent) => {
      if (event.key !== setting.key || event.newValue === null) return;
      // Text that is no value of the setting (a damaged store, a removal) changes nothing.
      const next = setting.decode(event.newValue);
      if (next !== undefined) setValue(next);
    };
    window.addEventListener('storage', follow);
    return () => window.removeEventListener('storage', follow);
  }, [setting]);

  const change = useCallback(
    (next: T) => {
      const normalized = normalizeSetting(setting, next);
      setValue(normalized);
      writeSetting(setting, normalized);
    },
    [setting],
  );

  return [value, change];
}
