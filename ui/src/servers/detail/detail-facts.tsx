import type { ReactNode } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { LockIcon, ShieldIcon } from '../list-controls/icons';
import { loadBand, loadPercent, type LoadBand } from '../../core/records/server-derived';
import type { ServerRecord } from '../../core/records/server-record';
import { shownMap } from '../card/record-text';

const LOAD_FILL: Record<LoadBand, string> = {
  high: 'bg-gradient-to-r from-green-400 to-emerald-500',
  medium: 'bg-gradient-to-r from-yellow-400 to-orange-500',
  low: 'bg-gradient-to-r from-blue-400 to-cyan-500',
  empty: 'bg-gray-300',
};

/** A text of the site's record under its own key, else under the capitalised one. */
export function siteText(server: ServerRecord, key: string, fallbackKey: string, fallback: string): string {
  for (const k of [key, fallbackKey]) {
    const value = server[k];
    if (typeof value === 'string' && value !== '') return value;
  }
  return fallback;
}

function Tile({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="min-w-0 rounded-xl bg-gray-50 px-3.5 py-2.5 dark:bg-gray-900/40">
      <dt className="text-xs text-gray-500 dark:text-gray-400">{label}</dt>
      <dd className="mt-0.5 truncate text-sm font-semibold text-gray-900 dark:text-gray-100">{children}</dd>
    </div>
  );
}

export function DetailFacts({ server, version }: { server: ServerRecord; version: string }) {
  const { t } = useI18n();
  const percent = loadPercent(server.players, server.max_players);
  return (
    <>
      <dl className="grid grid-cols-2 gap-2">
        <Tile label={t.serverDetailMap}>{shownMap(server)}</Tile>
        <Tile label={t.serverDetailPlayers}>
          <span className="tabular-nums">
            {server.players}/{server.max_players}
          </span>
          {server.bots > 0 && (
            <span className="ml-1 font-normal text-gray-500 dark:text-gray-400">(+{server.bots} bot)</span>
          )}
        </Tile>
        <Tile label={t.serverDetailGame}>{siteText(server, 'game', 'GameDesc', 'N/A')}</Tile>
        <Tile label={t.serverDetailCategory}>{siteText(server, 'category', 'Category', 'N/A')}</Tile>
        <Tile label={t.serverDetailCountry}>{siteText(server, 'country_name', 'Country', 'Unknown')}</Tile>
        <Tile label={t.serverDetailVersion}>{version || 'N/A'}</Tile>
      </dl>

      <div>
        <div className="mb-1.5 flex items-center justify-between text-sm">
          <span className="text-gray-600 dark:text-gray-300">{t.serverDetailLoad}</span>
          <span className="font-semibold text-gray-900 tabular-nums dark:text-gray-100">{percent}%</span>
        </div>
        <div className="h-3 overflow-hidden rounded-full bg-gray-200 dark:bg-gray-700">
          <div
            data-testid="load-fill"
            className={cn('h-full rounded-full', LOAD_FILL[loadBand(percent)])}
            style={{ width: `${Math.min(100, percent)}%` }}
          />
        </div>
      </div>

      {(server.vac || server.password) && (
        <div className="flex flex-wrap gap-2">
          {server.vac && (
            <span className="inline-flex items-center gap-1 rounded-full bg-emerald-100 px-2.5 py-1 text-xs font-medium text-emerald-700 dark:bg-emerald-500/20 dark:text-emerald-300">
              <ShieldIcon className="h-3.5 w-3.5" />
              {t.serverDetailVac}
            </span>
          )}
          {server.password && (
            <span className="inline-flex items-center gap-1 rounded-full bg-amber-100 px-2.5 py-1 text-xs font-medium text-amber-800 dark:bg-amber-500/20 dark:text-amber-300">
              <LockIcon className="h-3.5 w-3.5" />
              {t.serverDetailPassword}
            </span>
          )}
        </div>
      )}
    </>
  );
}
