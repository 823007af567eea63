// Which Steam client opens join links: the international one or Steam China.
import { readText, writeText } from '../../core/storage';

export type SteamClient = 'steam' | 'steamchina';

export const STEAM_CLIENT_KEY = 'steamClient';

export function isSteamClient(value: unknown): value is SteamClient {
  return value === 'steam' || value === 'steamchina';
}

/** "steamchina" only when exactly that is stored. */
export function readSteamClientSetting(): SteamClient {
  return readText(STEAM_CLIENT_KEY) === 'steamchina' ? 'steamchina' : 'steam';
}

export const getSteamClient = readSteamClientSetting;

export function saveSteamClient(client: SteamClient): void {
  writeText(STEAM_CLIENT_KEY, client, (error) => console.error('Failed to save Steam client:', error));
}

/** Tells the other Steam client controls of this window, which only hear storage events. */
export function announceSteamClient(client: SteamClient): void {
  window.dispatchEvent(new StorageEvent('storage', { key: STEAM_CLIENT_KEY, newValue: client }));
}
