// Joining a shown server: the link from the address the view shows, logged, then handed on.
import { logInfo } from '../../core/log/operation-log';
import { showToast } from '../../core/toast/toast-queue';
import type { Translations } from '../../core/i18n/en';
import type { ServerRecord } from '../../core/records/server-record';
import { joinHost, portText } from '../../core/records/server-derived';
import { openSteamLink, type SteamLinkFallback } from '../steam/open-steam-link';
import { buildSteamJoinUrl } from '../steam/steam-join-url';
import { shownName } from './record-text';

export function recordGameId(server: ServerRecord): number | undefined {
  const id = server.game_id ?? server.GameID;
  return typeof id === 'number' ? id : undefined;
}

export interface JoinTarget {
  host: string;
  port: string;
  label: string;
}

/** Builds, logs and opens the link; an address that makes no link is shown as a failure instead. */
export async function joinWithSteam(
  server: ServerRecord,
  target: JoinTarget,
  t: Translations,
  fallback: SteamLinkFallback,
): Promise<void> {
  const link = buildSteamJoinUrl(target.host, target.port, recordGameId(server), server.game);
  if (link === null) {
    showToast(t.invalidAddressFormat, `${target.host}:${target.port}`, 'error', 3000);
    return;
  }
  logInfo('Join', `${target.label} → ${link}`);
  await openSteamLink(link, 'Join', fallback);
}

export function ownJoinTarget(server: ServerRecord): JoinTarget {
  return { host: joinHost(server), port: portText(server.port), label: shownName(server) };
}
