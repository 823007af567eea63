// The site's four login providers, in the order of their buttons.
import { discordLoginUrl, googleLoginUrl, steamLoginUrl, vornLoginUrl } from '../core/api/auth-api';
import type { Translations } from '../core/i18n/en';

export type LoginProvider = 'steam' | 'vorn' | 'google' | 'discord';

export const LOGIN_PROVIDERS: readonly { key: LoginProvider; label: keyof Translations }[] = [
  { key: 'steam', label: 'loginWithSteam' },
  { key: 'vorn', label: 'loginWithVorn' },
  { key: 'google', label: 'loginWithGoogle' },
  { key: 'discord', label: 'loginWithDiscord' },
];

/** Any other key signs in with Steam. */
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
