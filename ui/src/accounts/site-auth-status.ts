// The site account's status as the page shows it, and its cached copy for the first picture.
import { decode, readStoredText, removeStored, writeStoredText } from '../core/storage/storage';

export interface SiteUser {
  id: number;
  username: string;
  avatar: string;
  provider: string;
}

/** Built from a sign-in (with a `SiteUser`) or the site's own answer to /api/auth/user, as it came. */
export interface SiteAuthStatus {
  logged_in: boolean;
  user?: { username?: unknown; [key: string]: unknown };
  [key: string]: unknown;
}

export const LOGGED_OUT: SiteAuthStatus = Object.freeze({ logged_in: false });

const AUTH_STATUS_KEY = 'tamel_auth_status';

export function saveAuthStatus(status: SiteAuthStatus): void {
  // A refused write loses only the first picture of the next visit.
  writeStoredText(AUTH_STATUS_KEY, JSON.stringify(status));
}

export function loadAuthStatus(): SiteAuthStatus | null {
  const text = readStoredText(AUTH_STATUS_KEY);
  const value = text === null ? undefined : decode.json(text);
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return null;
  return typeof (value as SiteAuthStatus).logged_in === 'boolean' ? (value as SiteAuthStatus) : null;
}

export function clearAuthStatus(): void {
  removeStored(AUTH_STATUS_KEY);
}

/** The user's name, where the status has one that can be shown. */
export function statusUsername(status: SiteAuthStatus): string {
  const name = status.user?.username;
  return typeof name === 'string' ? name : '';
}
