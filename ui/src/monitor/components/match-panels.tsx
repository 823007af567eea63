// The matches of the last check, one row per server, and the recent alerts.
import type { Translations } from '../../core/i18n/en';
import { JoinButton } from './join-button';
import { MonitorIcons } from './monitor-icons';
import type { MonitorMatch } from '../logic/monitor-match';
import { EmptyState, Panel, PanelHeading, ServerFacts } from './monitor-ui';

/** One row per address; the first in the given order (last found first) wins. */
export function matchedServerRows(currentMatches: readonly MonitorMatch[]): MonitorMatch[] {
  const seen = new Set<string>();
  return currentMatches.filter((m) => !seen.has(m.serverKey) && Boolean(seen.add(m.serverKey)));
}

const localTime = (iso: string) => {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? '--' : date.toLocaleTimeString();
};

function ServerTitle({ match }: { match: MonitorMatch }) {
  return (
    <div className="min-w-0">
      <p className="truncate font-medium text-gray-900 dark:text-white">{match.serverName}</p>
      <p className="truncate font-mono text-xs text-gray-500 dark:text-gray-400">{match.serverKey}</p>
    </div>
  );
}

export function MatchedServersPanel({
  t,
  currentMatches,
}: {
  t: Translations;
  currentMatches: readonly MonitorMatch[];
}) {
  const rows = matchedServerRows(currentMatches);
  return (
    <Panel testId="monitor-matched">
      <PanelHeading icon={<MonitorIcons.TickCircle />} title={t.monitorActiveMatches} count={rows.length} />
      {rows.length === 0 ? (
        <EmptyState text={t.monitorNoActiveMatches} />
      ) : (
        <ul className="flex flex-col gap-2">
          {rows.map((match) => (
            <li
              key={match.serverKey}
              data-testid="matched-row"
              className="flex items-center gap-3 rounded-xl border border-emerald-200 bg-emerald-50/70 px-4 py-3 dark:border-emerald-500/30 dark:bg-emerald-500/10"
            >
              <span aria-hidden="true" className="h-2.5 w-2.5 shrink-0 rounded-full bg-emerald-500" />
              <div className="flex min-w-0 flex-1 flex-col gap-1">
                <ServerTitle match={match} />
                <ServerFacts map={match.mapName} players={match.players} maxPlayers={match.maxPlayers} />
              </div>
              <JoinButton address={match.serverKey} t={t} />
            </li>
          ))}
        </ul>
      )}
    </Panel>
  );
}

export function RecentMatchesPanel({ t, matches }: { t: Translations; matches: readonly MonitorMatch[] }) {
  if (matches.length === 0) return null;
  return (
    <Panel testId="monitor-recent">
      <PanelHeading icon={<MonitorIcons.Clock />} title={t.monitorRecentMatches} count={matches.length} />
      <ul className="flex max-h-96 flex-col gap-2 overflow-y-auto pr-1">
        {matches.map((match, i) => (
          <li
            key={`${match.matchedAt}-${match.serverKey}-${i}`}
            data-testid="recent-row"
            className="flex flex-col gap-1 rounded-xl border border-gray-200 bg-gray-50/70 px-4 py-3 dark:border-gray-700 dark:bg-gray-900/40"
          >
            <ServerTitle match={match} />
            <ServerFacts map={match.mapName} players={match.players} maxPlayers={match.maxPlayers}>
              <span className="truncate">📋 {match.matchedRule}</span>
              <span className="tabular-nums">🕐 {localTime(match.matchedAt)}</span>
            </ServerFacts>
          </li>
        ))}
      </ul>
    </Panel>
  );
}
