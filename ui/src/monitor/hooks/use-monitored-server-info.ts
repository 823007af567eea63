// Live state of every watched server for the monitored servers panel, queried one after another;
// a newer run replaces one still in progress.
import { useEffect, useState } from 'react';
import { parseServerAddress, queryServerA2s } from '../../servers';
import { distinctAddresses, type MonitorRule } from '../logic/monitor-rule';

export interface LiveServerInfo {
  name: string;
  map: string;
  players: number;
  maxPlayers: number;
  /** Local time of the reply. */
  time: string;
}

const numberOr = (value: unknown, fallback: number): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;

export function useMonitoredServerInfo(rules: readonly MonitorRule[], lastCheckTime: string | null) {
  const [info, setInfo] = useState<Record<string, LiveServerInfo>>({});

  useEffect(() => {
    const addresses = distinctAddresses(rules);
    if (addresses.length === 0) return undefined;
    let current = true;
    void (async () => {
      const found: Record<string, LiveServerInfo> = {};
      for (const address of addresses) {
        const parsed = parseServerAddress(address);
        if (!parsed) continue;
        const reply = await queryServerA2s(parsed.ip, parsed.port);
        if (!current) return;
        if (!reply.success) continue;
        found[address] = {
          name: reply.name || address,
          map: reply.map_name || '--',
          players: numberOr(reply.real_players, numberOr(reply.players, 0)),
          maxPlayers: numberOr(reply.max_players, 0),
          time: new Date().toLocaleTimeString(),
        };
      }
      if (current) setInfo(found);
    })();
    return () => {
      current = false;
    };
  }, [rules, lastCheckTime]);

  return info;
}
