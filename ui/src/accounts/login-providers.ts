// The site's four login providers, in the order of their buttons.
import type { Translations } from '../core/i18n/en';

export type LoginProvider = 'steam' | 'vorn' | 'google' | 'discord';

export const LOGIN_PROVIDERS: readonly { key: LoginProvider; label: keyof Translations }[] = [
  { key: 'steam', label: 'loginWithSteam' },
  { key: 'vorn', label: 'loginWithVorn' },
  { key: 'google', label: 'loginWithGoogle' },
  { key: 'discord', label: 'loginWithDiscord' },
];
