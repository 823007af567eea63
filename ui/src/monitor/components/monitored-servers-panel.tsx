// Every watched server with its live state, and a way to drop it from all rules at once.
import type { Translations } from '../../core/i18n/en';
import { MonitorIcons } from './monitor-icons';
import { distinctAddresses, type MonitorRule } from '../logic/monitor-rule';
import { Panel, PanelHeading, ServerFacts } from './monitor-ui';
import type { LiveServerInfo } from '../hooks/use-monitored-server-info';
import { Button } from '../../core/ui/button';

export function MonitoredServersPanel({
  t,
  rules,
  info,
  onRemove,
}: {
  t: Translations;
  rules: readonly MonitorRule[];
  info: Record<string, LiveServerInfo>;
  onRemove(address: string): void;
}) {
  const addresses = distinctAddresses(rules);
  if (addresses.length === 0) return null;
  return (
    <Panel testId="monitor-servers">
      <PanelHeading icon={<MonitorIcons.Server />} title={t.monitorMonitoredServers} count={addresses.length} />
      <ul className="grid grid-cols-1 gap-2 lg:grid-cols-2">
        {addresses.map((address) => {
          const live = info[address];
          return (
            <li
              key={address}
              data-testid="monitored-row"
              className="flex items-center gap-3 rounded-xl border border-gray-200 bg-gray-50/70 px-4 py-3 dark:border-gray-700 dark:bg-gray-900/40"
            >
              <span
                aria-hidden="true"
                className={`h-2.5 w-2.5 shrink-0 rounded-full ${live ? 'bg-emerald-500' : 'bg-gray-300 dark:bg-gray-600'}`}
              />
              <div className="flex min-w-0 flex-1 flex-col gap-1">
                <p className="truncate font-medium text-gray-900 dark:text-white">{live?.name ?? address}</p>
                <p className="truncate font-mono text-xs text-gray-500 dark:text-gray-400">{address}</p>
                {live && (
                  <ServerFacts map={live.map} players={live.players} maxPlayers={live.maxPlayers}>
                    <span className="tabular-nums">🕐 {live.time}</span>
                  </ServerFacts>
                )}
              </div>
              <Button
                variant="quietDanger"
                size="pad"
                aria-label={t.monitorRemoveServer}
                title={t.monitorRemoveServer}
                onClick={() => onRemove(address)}
                className="shrink-0"
              >
                <MonitorIcons.Trash />
              </Button>
            </li>
          );
        })}
      </ul>
    </Panel>
  );
}
