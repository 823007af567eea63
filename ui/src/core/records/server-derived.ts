// Values every server view derives from a record by one rule.
import type { ServerRecord } from './server-record';

type AddressFields = Pick<ServerRecord, 'ip' | 'port' | 'display_address'>;

export function portText(port: unknown): string {
  if (port === undefined || port === null || port === '' || port === 0 || port === '0') return '';
  return String(port);
}

/** The shown host: the display address without any port of its own, else the ip. */
export function serverHost(record: AddressFields): string {
  const shown = record.display_address || record.ip || '';
  const colon = shown.indexOf(':');
  return colon >= 0 ? shown.slice(0, colon) : shown;
}

/** What the views show and copy, and the key of a local favourite. The port is always `port`. */
export function serverAddressText(record: AddressFields): string {
  const port = portText(record.port);
  const host = serverHost(record);
  return port ? `${host}:${port}` : host;
}

/** Host of the Steam join link built by the card, the row and the auto-join dialog. */
export const joinHost = serverHost;

export function ipPortId(record: Pick<ServerRecord, 'ip' | 'port'>): string {
  return `${record.ip ?? ''}:${portText(record.port)}`;
}

/** The players request and the player-count chart prefer the site's own id. */
export function serverApiId(record: Pick<ServerRecord, 'ip' | 'port' | 'ID'>): string | number {
  const id = record.ID;
  return id !== undefined && id !== null && id !== '' ? id : ipPortId(record);
}

export function isServerOnline(record: Pick<ServerRecord, 'game' | 'max_players' | 'Online'>): boolean {
  return Boolean(record.game) || (record.max_players ?? 0) > 0 || record.Online === true;
}

/** Not clamped: a server over its slots reads above 100. */
export function loadPercent(players: number, maxPlayers: number): number {
  if (!(maxPlayers > 0)) return 0;
  return Math.round((players * 100) / maxPlayers);
}

export type LoadBand = 'high' | 'medium' | 'low' | 'empty';

export function loadBand(percent: number): LoadBand {
  if (percent >= 80) return 'high';
  if (percent >= 50) return 'medium';
  if (percent > 0) return 'low';
  return 'empty';
}
