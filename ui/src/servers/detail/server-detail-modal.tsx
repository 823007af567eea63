// Everything the page knows about one server, as it stood when the dialog opened.
import { useEffect, useEffectEvent, useId, useRef, useState, type ReactNode } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { showToast } from '../../core/toast/toast-queue';
import { cn } from '../../core/ui/cn';
import { Button } from '../../core/ui/button';
import { Dialog, DialogHeader } from '../../core/ui/dialog';
import { AutoJoinModal } from '../auto-join/auto-join-modal';
import { recordGameId } from '../card/join-server';
import { shownName } from '../card/record-text';
import { MapHistoryPanel } from '../charts/map-history-panel';
import { PlayerCountChart } from '../charts/player-count-chart';
import { QueryStatsPanel } from '../charts/query-stats-panel';
import { ChartIcon, CheckCircleIcon, CheckIcon, CopyIcon, MapIcon, PlayIcon, TrashIcon } from '../list-controls/icons';
import { ipPortId, portText, serverAddressText, serverApiId } from '../../core/records/server-derived';
import type { ServerRecord } from '../../core/records/server-record';
import { buildSteamJoinUrl } from '../steam/steam-join-url';
import { CloudFavoriteBox, RemoveFavoriteConfirm } from './cloud-favorite-box';
import { DetailFacts } from './detail-facts';
import { DetailPlayers } from './detail-players';
import { openJoinLink } from '../steam/join-link';
import { useServerDetail } from './use-server-detail';

export const COPIED_MS = 2000;

export interface ServerDetailModalProps {
  server: ServerRecord;
  onClose: () => void;
  /** Opened from the cloud favourites: the server is one, no check needed. */
  isCloudFavorite?: boolean;
  /** After the dialog added or removed the cloud favourite. */
  onFavoriteRemoved?: () => void;
}

function Section({ icon, title, children }: { icon: ReactNode; title: string; children: ReactNode }) {
  return (
    <section className="rounded-xl border border-gray-200 p-4 dark:border-gray-700">
      <h3 className="mb-3 flex items-center gap-2 text-sm font-semibold text-gray-800 dark:text-gray-100">
        {icon}
        {title}
      </h3>
      {children}
    </section>
  );
}

export function ServerDetailModal({ server, onClose, isCloudFavorite, onFavoriteRemoved }: ServerDetailModalProps) {
  const { t } = useI18n();
  const titleId = useId();
  const detail = useServerDetail(server, { onClose, isCloudFavorite, onFavoriteRemoved });
  const [autoJoinOpen, setAutoJoinOpen] = useState(false);
  const [copied, setCopied] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const address = serverAddressText(server);

  // On the whole window, so an Escape inside a dialog opened over this one closes both. Added once:
  // one put back after a render of the caller would be missed by an Escape whose first listener
  // (the dialog over this one) lets React run that render's effects.
  const close = useEffectEvent(() => onClose());
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') close();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  const copyAddress = async () => {
    try {
      await navigator.clipboard.writeText(address);
    } catch (error) {
      console.error('Failed to copy address:', error);
      return;
    }
    setCopied(true);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  const join = () => {
    // The record's own ip, not the host the site shows.
    const link = buildSteamJoinUrl(server.ip, portText(server.port), recordGameId(server), server.game);
    if (link === null) {
      showToast(t.invalidAddressFormat, `${server.ip}:${portText(server.port)}`, 'error', 3000);
      return;
    }
    void openJoinLink(link, (error) => console.error('Failed to open Steam:', error));
  };

  const showChart = server.ID !== undefined || detail.hasAddress;

  return (
    <Dialog onBackdropClick={onClose} labelledBy={titleId} width="wide">
      <DialogHeader
        tone="purple"
        align="start"
        titleId={titleId}
        title={shownName(server)}
        subtitle={<span className="block truncate font-mono">{address}</span>}
        onClose={onClose}
        closeLabel={t.cancel}
        titleExtra={
          isCloudFavorite === true && (
            <Button
              variant="onColor"
              size="none"
              title={t.removeFavorite}
              aria-label={t.removeFavorite}
              onClick={() => detail.setConfirmOpen(true)}
              className="shrink-0"
            >
              <TrashIcon />
            </Button>
          )
        }
      />

      <div
        data-testid="detail-body"
        className="grid max-h-[calc(90vh-200px)] grid-cols-1 gap-4 overflow-y-auto px-5 py-4"
      >
        <DetailFacts server={server} version={detail.version} />
        {server.players > 0 && (
          <DetailPlayers
            count={server.players}
            players={detail.players}
            loading={detail.playersLoading}
            signedIn={detail.signedIn}
            onRefresh={() => void detail.loadPlayers()}
          />
        )}
        {showChart && <PlayerCountChart serverId={serverApiId(server)} />}
        {detail.hasAddress && (
          <>
            <Section icon={<MapIcon className="text-emerald-500" />} title={t.serverDetailMapHistory}>
              <MapHistoryPanel serverAddress={ipPortId(server)} />
            </Section>
            <Section icon={<ChartIcon className="text-purple-500" />} title={`📊 ${t.queryRecordsTitle}`}>
              <QueryStatsPanel serverAddress={ipPortId(server)} />
            </Section>
          </>
        )}
        {detail.signedIn && detail.cloudFavorite !== null && (
          <CloudFavoriteBox
            isFavorite={detail.cloudFavorite}
            adding={detail.adding}
            onAdd={() => void detail.addFavorite()}
            onAskRemove={() => detail.setConfirmOpen(true)}
          />
        )}
        {server.comments !== '' && (
          <section>
            <h3 className="mb-1 text-sm font-semibold text-gray-800 dark:text-gray-100">{t.serverDetailNotes}</h3>
            <p className="text-sm whitespace-pre-line text-gray-600 dark:text-gray-300">{server.comments}</p>
          </section>
        )}
      </div>

      <footer className="flex items-center gap-2 border-t border-gray-200 px-5 py-3 dark:border-gray-700">
        <button
          type="button"
          title={t.autoJoinButton}
          aria-label={t.autoJoinButton}
          onClick={() => setAutoJoinOpen(true)}
          className="flex h-10 w-10 items-center justify-center rounded-lg bg-cyan-50 text-cyan-700 hover:bg-cyan-100 dark:bg-cyan-500/15 dark:text-cyan-300 dark:hover:bg-cyan-500/25"
        >
          <CheckCircleIcon className="h-5 w-5" />
        </button>
        <button
          type="button"
          onClick={join}
          className="flex h-10 flex-1 items-center justify-center gap-2 rounded-lg bg-gradient-to-r from-blue-600 to-purple-600 text-sm font-semibold text-white shadow-sm hover:from-blue-700 hover:to-purple-700"
        >
          <PlayIcon filled />
          {t.joinServer}
        </button>
        <button
          type="button"
          title={t.copyAddress}
          aria-label={t.copyAddress}
          onClick={() => void copyAddress()}
          className={cn(
            'flex h-10 w-10 items-center justify-center rounded-lg',
            copied
              ? 'bg-emerald-500 text-white'
              : 'bg-gray-100 text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200 dark:hover:bg-gray-600',
          )}
        >
          {copied ? <CheckIcon className="h-5 w-5" /> : <CopyIcon className="h-5 w-5" />}
        </button>
      </footer>

      {detail.confirmOpen && (
        <RemoveFavoriteConfirm
          serverName={shownName(server)}
          removing={detail.removing}
          onCancel={() => detail.setConfirmOpen(false)}
          onConfirm={() => void detail.removeFavorite()}
        />
      )}
      {autoJoinOpen && <AutoJoinModal server={server} onClose={() => setAutoJoinOpen(false)} />}
    </Dialog>
  );
}
