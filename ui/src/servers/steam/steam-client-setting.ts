// Which Steam client opens join links: the international one or Steam China.

export type SteamClient = 'steam' | 'steamchina';

export const STEAM_CLIENT_KEY = 'steamClient';

export function isSteamClient(value: unknown): value is SteamClient {
  return value === 'steam' || value === 'steamchina';
}

/** "steamchina" only when exactly that is stored. */
export function readSteamClientSetting(): SteamClient {
  try {
    return localStorage.getItem(STEAM_CLIENT_KEY) === 'steamchina' ? 'steamchina' : 'steam';
  } catch {
    return 'steam';
  }
}

export const getSteamClient = readSteamClientSetting;

export function saveSteamClient(client: SteamClient): void {
  try {
    localStorage.setItem(STEAM_CLIENT_KEY, client);
  } catch (error) {
    console.error('Failed to save Steam client:', error);
  }
}

/** Tells the other Steam client controls of this window, which only hear storage events. */
export function announceSteamClient(client: SteamClient): void {
  window.dispatchEvent(new StorageEvent('storage', { key: STEAM_CLIENT_KEY, newValue: client }));
}
