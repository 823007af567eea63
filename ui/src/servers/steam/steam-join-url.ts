// Steam join links: a plain connect link, or one that starts Counter-Strike and connects.
import { isIpv4Address, isValidHostname } from '../query-bridge';
import { SETTINGS, type SteamClient } from '../../core/settings/registry';
import { readSetting, writeSetting } from '../../core/settings/setting';

/** "steamchina" only when exactly that is stored. */
export const getSteamClient = (): SteamClient => readSetting(SETTINGS.steamClient);
export const readSteamClientSetting = getSteamClient;
/** Stores the client; the setting also tells the other controls through a storage event. */
export const saveSteamClient = (client: SteamClient): void => void writeSetting(SETTINGS.steamClient, client);

export const CS_APP_IDS: readonly number[] = [730, 740, 4465480];
export const CS_GAME_NAMES: readonly string[] = ['counter-strike 2', 'counter-strike: global offensive'];

const CSGO_APP_ID = 4465480;
const CS2_APP_ID = 730;
const RUNGAME_STEAM_ID = '76561202255233023';

/** null when neither the id nor the name tells. */
export function isCounterStrikeGame(gameId?: number | null, gameName?: string | null): boolean | null {
  if (typeof gameId === 'number' && gameId > 0) return CS_APP_IDS.includes(gameId);
  if (typeof gameName === 'string' && gameName !== '') return CS_GAME_NAMES.includes(gameName.toLowerCase());
  return null;
}

export function csAppIdFor(gameName?: string | null): number {
  return typeof gameName === 'string' && gameName.toLowerCase() === 'counter-strike: global offensive'
    ? CSGO_APP_ID
    : CS2_APP_ID;
}

/** Decimal digits only: the port lands in the game's launch arguments. */
export function joinPortText(port: unknown): string | null {
  const text = typeof port === 'number' ? String(port) : typeof port === 'string' ? port : '';
  if (!/^[0-9]{1,5}$/.test(text)) return null;
  const value = Number(text);
  return value >= 1 && value <= 65535 ? String(value) : null;
}

export function isJoinableHost(host: unknown): host is string {
  return typeof host === 'string' && (isIpv4Address(host) || isValidHostname(host));
}

/**
 * The join link for the chosen Steam client, or null when host or port is not a plain address:
 * the run-game form hands both to the game as launch arguments, so nothing else may ride along.
 */
export function buildSteamJoinUrl(
  ip: string,
  port: string | number,
  gameId?: number | null,
  gameName?: string | null,
): string | null {
  const portText = joinPortText(port);
  if (!isJoinableHost(ip) || portText === null) return null;
  const client = getSteamClient();
  const address = `${ip}:${portText}`;
  if (isCounterStrikeGame(gameId, gameName) === false) return `${client}://connect/${address}`;
  return `${client}://rungame/${csAppIdFor(gameName)}/${RUNGAME_STEAM_ID}/+connect ${address}`;
}
