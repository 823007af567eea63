// Every simple setting the page keeps in local storage, each declared once: its key, how its text
// reads and is written, its default, whether a failed write goes to the console and whether other
// controls hear a change. A new setting is one entry here; code reads it with `readSetting` or
// `useSetting` (use-setting.ts). Records read and written whole stay with their owners: the app
// state (core/store/persisted-state.ts), the monitor's rules and alert settings
// (monitor/logic/monitor-storage.ts), the site token (core/api/token-store.ts) and the site
// account's cached status (accounts/site-auth-status.ts).
import { SITE_URL } from '../api/site-url';
import { decode, flagText } from '../storage/storage';
import { DEFAULT_THEME_SETTINGS, decodeThemeSettings } from '../theme/theme-settings';
import type { Setting } from './setting';

export const STEAM_CLIENTS = ['steam', 'steamchina'] as const;
export type SteamClient = (typeof STEAM_CLIENTS)[number];

export const NOTIFICATION_SOUNDS = ['chime', 'bubble', 'bell', 'none'] as const;
export type NotificationSound = (typeof NOTIFICATION_SOUNDS)[number];

export const FAVORITES_VIEW_MODES = ['card', 'list'] as const;
export type FavoritesViewMode = (typeof FAVORITES_VIEW_MODES)[number];

export const DEFAULT_REFRESH_INTERVAL = 60;

type Extra = Pick<Setting<never>, 'name' | 'announced'>;

const asTyped = (text: string): string => text;
const filled = (text: string): string | undefined => text || undefined;
const exactlyTrue = (text: string): boolean => text === 'true';
const unlessFalse = (text: string): boolean => text !== 'false';

/** A text stored as it is; `decode` may refuse some texts, which then read as the fallback. */
function text<F extends string | null>(
  key: string,
  fallback: F,
  extra: Extra & { decode?: Setting<string>['decode'] } = {},
): Setting<string, F> {
  return { key, decode: asTyped, fallback, encode: asTyped, ...extra };
}

/** One of a few texts; any other text reads as the fallback. */
function choice<T extends string>(
  key: string,
  values: readonly T[],
  fallback: NoInfer<T>,
  extra: Extra = {},
): Setting<T> {
  return { key, decode: decode.oneOf(values), fallback, encode: asTyped, ...extra };
}

/** Stored as "true" or "false"; `reads` says what any stored text means. */
function flag(key: string, reads: (text: string) => boolean, fallback: boolean, extra: Extra = {}): Setting<boolean> {
  return { key, decode: reads, fallback, encode: flagText, ...extra };
}

/** A whole number held in [min, max], read as `parseInt` reads it and stored as decimal text. */
function wholeNumber(
  key: string,
  fallback: number,
  { min = -Infinity, max = Infinity, ...extra }: Extra & { min?: number; max?: number } = {},
): Setting<number> & { min: number; max: number } {
  const clamp = (value: number) => Math.min(max, Math.max(min, value));
  return {
    key,
    fallback,
    min,
    max,
    decode: (text) => {
      const value = decode.integer(text);
      return value !== undefined && Number.isFinite(value) ? clamp(value) : undefined;
    },
    normalize: (value) => (Number.isFinite(value) ? clamp(Math.floor(value)) : fallback),
    encode: String,
    ...extra,
  };
}

/** A record stored as JSON text. */
function json<T>(key: string, reads: Setting<T>['decode'], fallback: T, extra: Extra = {}): Setting<T> {
  return { key, decode: reads, fallback, encode: (value) => JSON.stringify(value), ...extra };
}

/** A positive whole number stored as decimal text; any other text reads as the fallback. */
function positiveNumber(key: string, fallback: number): Setting<number> {
  return {
    key,
    fallback,
    decode: (text) => {
      const value = decode.integer(text);
      return value !== undefined && value > 0 ? value : undefined;
    },
    encode: String,
  };
}

export const SETTINGS = {
  /** Requests read it through `getApiBaseUrl`, which keeps it for the run. */
  apiBaseUrl: text('apiBaseUrl', SITE_URL, { decode: filled }),
  /** "auto" or a language code; a code the page does not know is kept as the user's choice. */
  language: text('vorn-language', 'auto', { name: 'language choice' }),
  theme: json('vorn-theme-settings', decodeThemeSettings, DEFAULT_THEME_SETTINGS, { name: 'theme settings' }),
  notificationSoundEnabled: flag('notificationSoundEnabled', unlessFalse, true, { name: 'sound setting' }),
  notificationSound: choice('notificationSound', NOTIFICATION_SOUNDS, 'bubble', { name: 'sound setting' }),
  /** The header's switch and the settings page follow each other's changes. */
  steamClient: choice('steamClient', STEAM_CLIENTS, 'steam', { name: 'Steam client', announced: true }),
  /** The one version the user chose to skip. */
  dismissedUpdateVersion: text('tamel-dismissed-update-version', null),
  /** Seconds between the list tabs' automatic refreshes; 0 or less turns them off. */
  refreshInterval: wholeNumber('autoRefreshInterval', DEFAULT_REFRESH_INTERVAL, { name: 'refresh interval' }),
  autoJoinMinSlots: wholeNumber('autoJoinMinSlots', 4, { min: 1, max: 10, name: 'auto-join settings' }),
  autoJoinCheckInterval: wholeNumber('autoJoinCheckInterval', 7, { min: 2, max: 300, name: 'auto-join settings' }),
  /** Whether a manual forum login is remembered on this device. */
  rememberMe: flag('tamel-remember-me', exactlyTrue, true),
  favoritesPerPage: positiveNumber('favoritesPerPage', 12),
  favoritesViewMode: choice('favoritesViewMode', FAVORITES_VIEW_MODES, 'card'),
  /** Seconds between the monitor's checks. */
  monitorInterval: wholeNumber('tamel_monitor_interval', 30, { min: 30 }),
  monitorEnabled: flag('tamel_monitor_enabled', exactlyTrue, false),
};
