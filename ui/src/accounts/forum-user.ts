// The forum account as the forum's login answer describes it.

export interface ForumUser {
  uid: number | string;
  username: string;
  steamid64: string;
  /** The forum's authentication value: a secret, never logged. */
  user_auth: string;
  isLogin: boolean;
}

function text(value: unknown): string {
  if (typeof value === 'string') return value;
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
}

function loginFlag(value: unknown): boolean {
  if (value === undefined || value === null) return true;
  if (typeof value === 'boolean') return value;
  if (typeof value === 'number') return value !== 0;
  return value === 'true' || value === '1';
}

/** The forum's `data` object, or null when it is not an object at all. */
export function readForumUser(data: unknown): ForumUser | null {
  if (data === null || typeof data !== 'object' || Array.isArray(data)) return null;
  const raw = data as Record<string, unknown>;
  const uid = typeof raw.uid === 'number' && Number.isFinite(raw.uid) ? raw.uid : text(raw.uid);
  return {
    uid,
    username: text(raw.username),
    steamid64: text(raw.steamid64),
    user_auth: text(raw.user_auth),
    isLogin: loginFlag(raw.isLogin),
  };
}
