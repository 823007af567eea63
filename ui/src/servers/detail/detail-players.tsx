import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { CheckIcon, RefreshIcon } from '../list-controls/icons';
import { isNamedPlayer, type ServerPlayer } from '../../core/records/server-answers';
import { formatPlayerDuration } from './format-player-duration';
import { Button } from '../../core/ui/button';

export interface DetailPlayersProps {
  count: number;
  players: ServerPlayer[];
  loading: boolean;
  signedIn: boolean;
  onRefresh: () => void;
}

const initial = (name: string) => ([...name][0] ?? '').toUpperCase();

export function DetailPlayers({ count, players, loading, signedIn, onRefresh }: DetailPlayersProps) {
  const { t } = useI18n();
  const shown = players.filter(isNamedPlayer);
  return (
    <section aria-label={t.serverDetailOnlinePlayers}>
      <div className="mb-2 flex flex-wrap items-center gap-2">
        <h3 className="text-sm font-semibold text-gray-800 dark:text-gray-100">
          {t.serverDetailOnlinePlayers} ({count})
        </h3>
        {signedIn && (
          <span className="inline-flex items-center gap-1 rounded-full bg-emerald-100 px-2 py-0.5 text-xs font-medium text-emerald-700 dark:bg-emerald-500/20 dark:text-emerald-300">
            <CheckIcon className="h-3 w-3" />
            {t.authenticatedView}
          </span>
        )}
        <Button
          variant="quiet"
          size="none"
          onClick={onRefresh}
          disabled={loading}
          aria-label={t.refresh}
          title={t.refresh}
          className="ml-auto p-1.5 disabled:opacity-60 dark:hover:text-gray-100"
        >
          <RefreshIcon className={cn(loading && 'animate-spin')} />
        </Button>
      </div>
      {loading ? (
        <p className="py-4 text-center text-sm text-gray-500 dark:text-gray-400">{t.serverDetailLoading}</p>
      ) : players.length > 0 ? (
        <div className="overflow-hidden rounded-xl ring-1 ring-gray-200 dark:ring-gray-700">
          <div className="grid grid-cols-[1fr_4rem_5rem] gap-2 bg-gray-50 px-3 py-2 text-xs font-medium text-gray-500 dark:bg-gray-900/40 dark:text-gray-400">
            <span>{t.serverDetailOnlinePlayers}</span>
            <span className="text-right">{t.playerScore}</span>
            <span className="text-right">{t.playerDuration}</span>
          </div>
          <ul className="max-h-[300px] overflow-y-auto">
            {shown.map((player, i) => (
              <li
                key={`${player.name}-${i}`}
                className="grid grid-cols-[1fr_4rem_5rem] items-center gap-2 border-b border-gray-100 px-3 py-1.5 text-sm last:border-b-0 dark:border-gray-700/60"
              >
                <span className="flex min-w-0 items-center gap-2">
                  <span
                    aria-hidden="true"
                    className="flex h-6 w-6 shrink-0 items-center justify-center rounded-full bg-gradient-to-br from-blue-500 to-purple-500 text-[11px] font-bold text-white"
                  >
                    {initial(player.name)}
                  </span>
                  <span className="truncate text-gray-900 dark:text-gray-100">{player.name}</span>
                </span>
                <span className="text-right font-mono text-gray-700 dark:text-gray-300">{player.score}</span>
                <span className="text-right text-xs text-gray-500 tabular-nums dark:text-gray-400">
                  {player.durationStr ?? formatPlayerDuration(player.duration)}
                </span>
              </li>
            ))}
          </ul>
        </div>
      ) : (
        <div className="rounded-xl bg-gray-50 py-4 text-center text-sm text-gray-500 dark:bg-gray-900/40 dark:text-gray-400">
          <p>{t.serverDetailNoPlayers}</p>
          {!signedIn && <p className="mt-1 text-xs">{t.serverDetailLoginToView}</p>}
        </div>
      )}
    </section>
  );
}
