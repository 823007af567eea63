// The choices of the list's filters and page sizes, in the order the controls show them.
import { SITE_URL } from '../../core/api/config';
import type { TranslationKey } from '../../core/i18n/en';

export interface RegionOption {
  value: 'all' | 'cn' | 'global';
  label: TranslationKey;
  icon: 'layers' | 'flag' | 'globe';
}

export const REGION_OPTIONS: readonly RegionOption[] = [
  { value: 'all', label: 'regionAll', icon: 'layers' },
  { value: 'cn', label: 'regionChina', icon: 'flag' },
  { value: 'global', label: 'regionInternational', icon: 'globe' },
];

export interface GameTypeOption {
  value: 'cs2' | 'csgo' | 'all';
  label: TranslationKey;
  /** Gradient of the chosen button. */
  active: string;
}

export const GAME_TYPE_OPTIONS: readonly GameTypeOption[] = [
  { value: 'cs2', label: 'gameCs2', active: 'from-orange-500 to-red-500' },
  { value: 'csgo', label: 'gameCsgo', active: 'from-yellow-500 to-orange-500' },
  { value: 'all', label: 'gameAll', active: 'from-blue-500 to-purple-500' },
];

export const PER_PAGE_OPTIONS = [10, 20, 30, 50, 100] as const;

/** Where a new server is submitted: the site's front page. */
export const SITE_HOME_URL = `${SITE_URL}/`;

export const SEARCH_DEBOUNCE_MS = 300;
