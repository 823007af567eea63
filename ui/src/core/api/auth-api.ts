// Sign-in addresses, the account status and the logout of the site account.
import { apiRequest } from './api-request';
import { CLIENT_USER_AGENT, getApiBaseUrl } from './config';
import { clearApiToken } from './token-store';
import { sendRequest } from './transport';

export interface AuthUserAnswer {
  logged_in: boolean;
  user?: { username?: string; [key: string]: unknown };
  [key: string]: unknown;
}

const loginUrl = (provider: string) => `${getApiBaseUrl()}/auth/${provider}/login?desktop=1`;

export const steamLoginUrl = () => loginUrl('steam');
export const googleLoginUrl = () => loginUrl('google');
export const discordLoginUrl = () => loginUrl('discord');
export const vornLoginUrl = () => loginUrl('vorn');

/** The sign-in page of a provider; any other key signs in with Steam. */
export function loginUrlFor(provider: string): string {
  switch (provider) {
    case 'vorn':
      return vornLoginUrl();
    case 'google':
      return googleLoginUrl();
    case 'discord':
      return discordLoginUrl();
    default:
      return steamLoginUrl();
  }
}

/** Any failure counts as signed out. */
export async function apiGetAuthUser(): Promise<AuthUserAnswer> {
  try {
    const answer = await apiRequest<unknown>('/api/auth/user');
    return answer !== null && typeof answer === 'object' && !Array.isArray(answer)
      ? (answer as AuthUserAnswer)
      : { logged_in: false };
  } catch {
    return { logged_in: false };
  }
}

/**
 * The sign-out waits for this request, and its answer does not matter: a site that never answers
 * holds the panel no longer than this.
 */
export const LOGOUT_TIMEOUT_MS = 10_000;

/** Forgets the token before telling the site, so a failed call still signs out here. */
export async function apiLogout(): Promise<void> {
  clearApiToken();
  try {
    const response = await sendRequest(`${getApiBaseUrl()}/auth/logout`, {
      method: 'GET',
      headers: { 'User-Agent': CLIENT_USER_AGENT, 'X-Client-UA': CLIENT_USER_AGENT },
      timeout: LOGOUT_TIMEOUT_MS,
    });
    await response.body?.cancel();
  } catch {
    // The site's answer does not matter.
  }
}
