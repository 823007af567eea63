// The page's rule list: local storage first, then the native file's copy when it has one; every
// later change is saved to both.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { MonitorRule } from '../logic/monitor-rule';
import { loadMonitorDataNative, loadMonitorRules, saveMonitorRules, storeRulesLocally } from '../logic/monitor-storage';

export interface MonitorRulesStore {
  rules: MonitorRule[];
  saveRule(rule: MonitorRule): void;
  deleteRule(id: string): void;
  toggleRuleEnabled(id: string): void;
  removeServerFromRules(address: string): void;
}

export function useMonitorRules(): MonitorRulesStore {
  const [rules, setRules] = useState<MonitorRule[]>(loadMonitorRules);
  const latest = useRef(rules);
  const changed = useRef(false);

  useEffect(() => {
    let live = true;
    void loadMonitorDataNative().then((native) => {
      // A change the user made meanwhile is already in both copies and must not be undone.
      if (!live || native === null || changed.current) return;
      latest.current = native;
      setRules(native);
      storeRulesLocally(native);
    });
    return () => {
      live = false;
    };
  }, []);

  const commit = useCallback((next: MonitorRule[]) => {
    changed.current = true;
    latest.current = next;
    setRules(next);
    saveMonitorRules(next);
  }, []);

  const saveRule = useCallback(
    (rule: MonitorRule) => {
      const list = latest.current;
      commit(list.some((r) => r.id === rule.id) ? list.map((r) => (r.id === rule.id ? rule : r)) : [...list, rule]);
    },
    [commit],
  );

  const deleteRule = useCallback(
    (id: string) => {
      commit(latest.current.filter((r) => r.id !== id));
    },
    [commit],
  );

  const toggleRuleEnabled = useCallback(
    (id: string) => {
      commit(latest.current.map((r) => (r.id === id ? { ...r, enabled: !r.enabled } : r)));
    },
    [commit],
  );

  const removeServerFromRules = useCallback(
    (address: string) => {
      commit(
        latest.current.map((r) =>
          r.selectedServers.includes(address)
            ? { ...r, selectedServers: r.selectedServers.filter((a) => a !== address) }
            : r,
        ),
      );
    },
    [commit],
  );

  return { rules, saveRule, deleteRule, toggleRuleEnabled, removeServerFromRules };
}
