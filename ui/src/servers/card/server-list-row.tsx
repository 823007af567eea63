// One server as a line of the list.
import { useState, type MouseEvent } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { cn } from '../../core/ui/cn';
import { AutoJoinModal } from '../auto-join/auto-join-modal';
import type { AlternateServer, ServerRecord } from '../../core/records/server-record';
import { isServerOnline, loadBand, loadPercent, serverAddressText } from '../../core/records/server-derived';
import { LOAD_TEXT_CLASS } from './band-styles';
import { rowIcons } from './card-icons';
import { joinWithSteam, ownJoinTarget } from './join-server';
import { MultiServerMenu } from './multi-server-menu';
import { shownMap, shownName } from './record-text';

export interface ServerListRowProps {
  server: ServerRecord;
  onClick: () => void;
}

const stop = (handler: () => void) => (e: MouseEvent) => {
  e.stopPropagation();
  handler();
};

const iconButton = 'inline-flex h-8 w-8 items-center justify-center rounded-lg';

export function ServerListRow({ server, onClick }: ServerListRowProps) {
  const { t } = useI18n();
  const { isFavorite, addFavorite, removeFavorite } = useAppStore();
  const [autoJoinFor, setAutoJoinFor] = useState<ServerRecord | null>(null);

  const address = serverAddressText(server);
  const online = isServerOnline(server);
  const starred = isFavorite(address);
  const band = loadBand(loadPercent(server.players, server.max_players));
  const alternates = server.alternate_servers ?? [];

  const join = () => void joinWithSteam(server, ownJoinTarget(server), t, 'window');
  const joinAlternate = (alt: AlternateServer) =>
    void joinWithSteam(
      server,
      { host: alt.ip, port: String(alt.port ?? ''), label: `${shownName(server)} (alt)` },
      t,
      'window',
    );

  return (
    <div
      data-testid="server-row"
      onClick={onClick}
      className="flex cursor-pointer items-center gap-4 rounded-xl border border-gray-200/80 bg-white px-4 py-3 shadow-tile transition-shadow hover:shadow-md dark:border-gray-700/70 dark:bg-gray-800"
    >
      <span
        data-testid="status-dot"
        className={cn('h-2.5 w-2.5 shrink-0 rounded-full', online ? 'bg-green-500' : 'bg-red-500')}
      />
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2">
          {online ? (
            <span className="truncate font-semibold text-gray-900 dark:text-white" title={shownName(server)}>
              {shownName(server)}
            </span>
          ) : (
            <span className="truncate font-semibold text-gray-400 dark:text-gray-500">
              [{t.offline}] - {address}
            </span>
          )}
          {server.vac && online && (
            <span className="shrink-0 rounded bg-emerald-100 px-1.5 py-0.5 text-[10px] font-bold text-emerald-700 dark:bg-emerald-500/20 dark:text-emerald-300">
              VAC
            </span>
          )}
        </div>
        <div className="truncate font-mono text-xs text-gray-500 dark:text-gray-400">{address}</div>
      </div>

      <span className="hidden w-32 shrink-0 items-center gap-1.5 text-sm text-gray-600 sm:flex lg:w-40 dark:text-gray-300">
        <rowIcons.Pin className="h-4 w-4 text-gray-400" />
        <span className="truncate">{shownMap(server)}</span>
      </span>

      <span className="hidden w-24 shrink-0 truncate text-sm text-gray-600 md:block lg:w-28 dark:text-gray-300">
        {server.country_code ? server.country_name || server.country_code : ''}
      </span>

      <span
        className={cn(
          'flex w-24 shrink-0 items-center gap-1 text-sm font-semibold tabular-nums lg:w-28',
          LOAD_TEXT_CLASS[band],
        )}
      >
        <rowIcons.People className="h-4 w-4" />
        {server.players}/{server.max_players}
        {server.bots > 0 && <span className="text-xs font-normal text-gray-400">(+{server.bots})</span>}
      </span>

      <span className="hidden w-36 shrink-0 lg:block">
        {server.game && (
          <span className="inline-block max-w-full truncate rounded-full bg-blue-50 px-2 py-0.5 align-middle text-xs text-blue-700 dark:bg-blue-500/15 dark:text-blue-300">
            {server.game}
          </span>
        )}
      </span>

      <div className="flex shrink-0 items-center justify-end gap-1.5 lg:w-[18rem]">
        <button
          type="button"
          aria-label={starred ? t.removeFavorite : t.addToFavorites}
          title={starred ? t.removeFavorite : t.addToFavorites}
          aria-pressed={starred}
          onClick={stop(() => (starred ? removeFavorite(address) : addFavorite(address)))}
          className={cn(
            iconButton,
            starred
              ? 'text-yellow-500 hover:bg-yellow-50 dark:hover:bg-yellow-500/10'
              : 'text-gray-400 hover:bg-gray-100 hover:text-yellow-500 dark:hover:bg-gray-700',
          )}
        >
          <rowIcons.Star className="h-4 w-4" filled={starred} />
        </button>
        <button
          type="button"
          title={t.autoJoinButton}
          aria-label={t.autoJoinButton}
          onClick={stop(() => setAutoJoinFor(server))}
          className={cn(iconButton, 'text-cyan-600 hover:bg-cyan-50 dark:text-cyan-400 dark:hover:bg-cyan-500/10')}
        >
          <rowIcons.AutoJoin className="h-4 w-4" />
        </button>
        {alternates.length > 0 && (
          <MultiServerMenu
            server={server}
            where="below"
            onJoinOwn={join}
            onJoinAlternate={joinAlternate}
            onAutoJoin={setAutoJoinFor}
            buttonClassName="inline-flex h-8 items-center gap-1.5 rounded-lg border border-gray-200 px-2.5 text-xs font-medium text-gray-600 hover:bg-gray-50 dark:border-gray-600 dark:text-gray-300 dark:hover:bg-gray-700"
          />
        )}
        <button
          type="button"
          onClick={stop(join)}
          className="inline-flex h-8 items-center gap-1.5 rounded-lg bg-blue-600 px-3 text-xs font-semibold text-white shadow-sm hover:bg-blue-700"
        >
          <rowIcons.Play className="h-3.5 w-3.5" filled />
          {t.join}
        </button>
      </div>

      {autoJoinFor && <AutoJoinModal server={autoJoinFor} onClose={() => setAutoJoinFor(null)} />}
    </div>
  );
}
