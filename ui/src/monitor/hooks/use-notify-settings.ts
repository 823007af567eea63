// The alert settings of all rules, written back whole at every change.
import { useCallback, useRef, useState } from 'react';
import type { MonitorNotifySettings } from '../logic/monitor-rule';
import { loadNotifySettings, saveNotifySettings } from '../logic/monitor-storage';

export function useNotifySettings() {
  const [settings, setSettings] = useState<MonitorNotifySettings>(loadNotifySettings);
  const latest = useRef(settings);

  const updateNotifySettings = useCallback((changes: Partial<MonitorNotifySettings>) => {
    const next = { ...latest.current, ...changes };
    latest.current = next;
    setSettings(next);
    saveNotifySettings(next);
  }, []);

  return { settings, updateNotifySettings };
}
