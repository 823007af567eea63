// The site account's status as the page shows it, and its cached copy for the first picture.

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
  try {
    localStorage.setItem(AUTH_STATUS_KEY, JSON.stringify(status));
  } catch {
    // Only the first picture of the next visit is lost.
  }
}

export function loadAuthStatus(): SiteAuthStatus | null {
  try {
    const text = localStorage.getItem(AUTH_STATUS_KEY);
    if (text === null) return null;
    const value: unknown = JSON.parse(text);
    if (value === null || typeof value !== 'object' || Array.isArray(value)) return null;
    return typeof (value as SiteAuthStatus).logged_in === 'boolean' ? value as SiteAuthStatus : null;
  } catch {
    return null;
  }
}

export function clearAuthStatus(): void {
  try {
    localStorage.removeItem(AUTH_STATUS_KEY);
  } catch {
    // Nothing cached that could be removed.
  }
}

/** The user's name, where the status has one that can be shown. */
export function statusUsername(status: SiteAuthStatus): string {
  const name = status.user?.username;
  return typeof name === 'string' ? name : '';
}
