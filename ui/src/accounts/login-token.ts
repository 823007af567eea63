// The payload of `login-token-ready`: JSON text that the sign-in window made from the site's
// callback address. It is outside input, so every field is checked before use.
import type { SiteUser } from './site-auth-status';

export type LoginTokenReading =
  | { kind: 'unreadable'; errorKind: string }
  | { kind: 'no-token' }
  | { kind: 'unusable-token' }
  | { kind: 'token'; token: string; user: SiteUser };

// A bearer token travels in a header: visible ASCII only, nothing that could end the line.
const TOKEN_SHAPE = /^[\x21-\x7E]+$/;
const MAX_TOKEN_LENGTH = 8192;

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

function userId(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : 0;
}

function siteUser(value: unknown): SiteUser {
  const raw =
    value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  return {
    id: userId(raw.id),
    username: text(raw.username) || 'User',
    avatar: text(raw.avatar_url),
    provider: text(raw.provider) || 'steam',
  };
}

export function readLoginToken(payload: unknown): LoginTokenReading {
  let value: unknown;
  try {
    if (typeof payload !== 'string') throw new TypeError('the payload is not text');
    value = JSON.parse(payload);
  } catch (error) {
    return { kind: 'unreadable', errorKind: error instanceof Error ? error.name : typeof error };
  }
  const raw =
    value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  const token = raw.token;
  if (typeof token !== 'string' || token === '') return { kind: 'no-token' };
  if (token.length > MAX_TOKEN_LENGTH || !TOKEN_SHAPE.test(token)) return { kind: 'unusable-token' };
  return { kind: 'token', token, user: siteUser(raw.user) };
}
