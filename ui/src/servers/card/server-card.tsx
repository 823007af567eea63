// One server as a tile of the card grid.
import { useState, type MouseEvent } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { cn } from '../../core/ui/cn';
import { AutoJoinModal } from '../auto-join/auto-join-modal';
import type { AlternateServer, ServerRecord } from '../../core/records/server-record';
import { isServerOnline, loadBand, loadPercent, serverAddressText } from '../../core/records/server-derived';
import { LOAD_BAR_CLASS } from './band-styles';
import { cardIcons } from './card-icons';
import { CloudPrompt } from './cloud-prompt';
import { joinWithSteam, ownJoinTarget } from './join-server';
import { cardMapImageUrl, DEFAULT_MAP_IMAGE_URL } from './map-image';
import { MultiServerMenu } from './multi-server-menu';
import { shownMap, shownName } from './record-text';
import { useCloudFavorite } from './use-cloud-favorite';

// Fixed texts of the star's tooltip, as the program has always shown them.
export const STAR_TITLES = {
  cloudRemove: '取消云端收藏',
  cloudAdd: '添加到云端收藏',
  localRemove: '取消本地收藏',
  localAdd: '添加到本地收藏',
} as const;

export interface ServerCardProps {
  server: ServerRecord;
  onClick: () => void;
  onFavoriteChange?: () => void;
  hideCloudFavorite?: boolean;
}

const stop = (handler: () => void) => (e: MouseEvent) => {
  e.stopPropagation();
  handler();
};

const footerButton =
  'inline-flex h-8 items-center gap-1.5 rounded-lg border border-gray-200 px-2.5 text-xs font-medium text-gray-600 hover:bg-gray-50 dark:border-gray-600 dark:text-gray-300 dark:hover:bg-gray-700';

export function ServerCard({ server, onClick, onFavoriteChange, hideCloudFavorite }: ServerCardProps) {
  const { t } = useI18n();
  const { isFavorite, addFavorite, removeFavorite } = useAppStore();
  const cloud = useCloudFavorite(server, onFavoriteChange);
  const [imageFailed, setImageFailed] = useState(false);
  const [autoJoinFor, setAutoJoinFor] = useState<ServerRecord | null>(null);
  const [prompt, setPrompt] = useState<'add' | 'remove' | null>(null);

  const address = serverAddressText(server);
  const name = shownName(server);
  const map = shownMap(server);
  const online = isServerOnline(server);
  const percent = loadPercent(server.players, server.max_players);
  const starred = isFavorite(address) || cloud.isCloudFavorite;
  const imageUrl = imageFailed ? DEFAULT_MAP_IMAGE_URL : cardMapImageUrl(map, server.map_image_url);
  const alternates = server.alternate_servers ?? [];

  const toggleStar = () => {
    if (starred) removeFavorite(address);
    else addFavorite(address);
    if (cloud.signedIn) setPrompt(starred ? 'remove' : 'add');
  };

  const join = () => void joinWithSteam(server, ownJoinTarget(server), t, 'location');
  const joinAlternate = (alt: AlternateServer) =>
    void joinWithSteam(server, { host: alt.ip, port: String(alt.port ?? ''), label: `${name} (alt)` }, t, 'window');

  const starTitle = cloud.signedIn
    ? starred
      ? STAR_TITLES.cloudRemove
      : STAR_TITLES.cloudAdd
    : starred
      ? STAR_TITLES.localRemove
      : STAR_TITLES.localAdd;

  return (
    <div
      data-testid="server-card"
      onClick={onClick}
      className="group/card flex cursor-pointer flex-col overflow-hidden rounded-2xl border border-gray-200/80 bg-white shadow-tile transition-[box-shadow,transform] hover:-translate-y-0.5 hover:shadow-lg dark:border-gray-700/70 dark:bg-gray-800"
    >
      <div className="relative h-32 shrink-0 overflow-hidden bg-gray-700">
        <img
          src={imageUrl}
          alt=""
          loading="lazy"
          onError={() => setImageFailed(true)}
          className="h-full w-full object-cover transition-transform duration-300 group-hover/card:scale-105"
        />
        <div className="pointer-events-none absolute inset-0 bg-linear-to-b from-black/10 via-black/20 to-black/75" />
        {/* Translucent fills and text shadows, not blur or filters: those redraw under every card each frame. */}
        <span className="absolute top-2.5 left-2.5 inline-flex items-center gap-1.5 rounded-full bg-black/55 px-2.5 py-1 text-xs font-medium text-white">
          <span className={cn('h-2 w-2 rounded-full', online ? 'animate-pulse bg-green-400' : 'bg-red-500')} />
          {online ? t.online : t.offline}
        </span>
        {!hideCloudFavorite && (
          <button
            type="button"
            title={starTitle}
            aria-label={starTitle}
            aria-pressed={starred}
            disabled={cloud.busy}
            onClick={stop(toggleStar)}
            className={cn(
              'absolute top-2 right-2 rounded-full bg-black/55 p-1.5 hover:bg-black/60 disabled:opacity-70',
              starred ? 'text-yellow-400' : 'text-white/90',
            )}
          >
            {cloud.busy ? (
              <cardIcons.Busy className="h-4 w-4" />
            ) : (
              <cardIcons.Star className="h-4 w-4" filled={starred} />
            )}
          </button>
        )}
        <span className="absolute bottom-2 left-3 max-w-[60%] truncate text-sm font-semibold text-white text-shadow-tile">
          {map}
        </span>
        <span className="absolute right-3 bottom-2 inline-flex items-center gap-1 text-sm font-semibold text-white tabular-nums text-shadow-tile">
          <cardIcons.People className="h-4 w-4" />
          {server.players}/{server.max_players}
        </span>
      </div>

      <div className="flex flex-1 flex-col gap-3 p-4">
        <div className="flex items-start gap-2">
          <div className="min-w-0 flex-1">
            <h3 className="truncate text-base font-semibold text-gray-900 dark:text-white" title={name}>
              {name}
            </h3>
            <p className="truncate font-mono text-xs text-gray-500 dark:text-gray-400">{address}</p>
          </div>
          {server.vac && (
            <span className="shrink-0 rounded-md bg-emerald-100 px-1.5 py-0.5 text-[10px] font-bold text-emerald-700 dark:bg-emerald-500/20 dark:text-emerald-300">
              VAC
            </span>
          )}
        </div>

        {(server.country_code || server.game || server.category) && (
          <div className="flex flex-wrap gap-1.5 text-xs">
            {server.country_code && (
              <span className="inline-flex items-center gap-1 rounded-full bg-gray-100 px-2 py-0.5 text-gray-700 dark:bg-gray-700 dark:text-gray-200">
                <cardIcons.Globe className="h-3 w-3" />
                {server.country_name || server.country_code}
              </span>
            )}
            {server.game && (
              <span className="rounded-full bg-blue-50 px-2 py-0.5 text-blue-700 dark:bg-blue-500/15 dark:text-blue-300">
                {server.game}
              </span>
            )}
            {server.category && (
              <span className="rounded-full bg-purple-50 px-2 py-0.5 text-purple-700 dark:bg-purple-500/15 dark:text-purple-300">
                {server.category}
              </span>
            )}
          </div>
        )}

        <div className="h-2 w-full overflow-hidden rounded-full bg-gray-100 dark:bg-gray-700">
          <div
            data-testid="load-bar"
            className={cn('h-full rounded-full bg-linear-to-r', LOAD_BAR_CLASS[loadBand(percent)])}
            style={{ width: `${Math.min(100, percent)}%` }}
          />
        </div>

        <div className="mt-auto flex items-center gap-2">
          <span className="flex-1 text-xs text-gray-500 dark:text-gray-400">
            {server.bots > 0 ? `+${server.bots} bot` : ''}
          </span>
          <button
            type="button"
            title={t.autoJoinButton}
            aria-label={t.autoJoinButton}
            onClick={stop(() => setAutoJoinFor(server))}
            className="inline-flex h-8 w-8 items-center justify-center rounded-lg border border-cyan-200 text-cyan-600 hover:bg-cyan-50 dark:border-cyan-500/40 dark:text-cyan-400 dark:hover:bg-cyan-500/10"
          >
            <cardIcons.AutoJoin className="h-4 w-4" />
          </button>
          {alternates.length > 0 && (
            <MultiServerMenu
              server={server}
              where="above"
              onJoinOwn={join}
              onJoinAlternate={joinAlternate}
              onAutoJoin={setAutoJoinFor}
              buttonClassName={footerButton}
            />
          )}
          <button
            type="button"
            onClick={stop(join)}
            className="inline-flex h-8 items-center gap-1.5 rounded-lg bg-linear-to-r from-blue-600 to-indigo-600 px-3 text-xs font-semibold text-white shadow-sm hover:brightness-110"
          >
            <cardIcons.Play className="h-3.5 w-3.5" filled />
            {t.joinServer}
          </button>
        </div>
      </div>

      {autoJoinFor && <AutoJoinModal server={autoJoinFor} onClose={() => setAutoJoinFor(null)} />}
      {prompt && (
        <CloudPrompt
          action={prompt}
          serverName={name}
          onCancel={() => setPrompt(null)}
          onConfirm={() => {
            const add = prompt === 'add';
            setPrompt(null);
            void cloud.change(add);
          }}
        />
      )}
    </div>
  );
}
