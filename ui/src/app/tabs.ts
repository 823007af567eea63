import type { ComponentType } from 'react';
import type { TranslationKey } from '../core/i18n/en';
import { BellIcon, ChatIcon, CheckCircleIcon, CogIcon, ServersIcon, StarIcon } from './tab-icons';

export type TabId = 'servers' | 'favorites' | 'monitor' | 'forum' | 'checkin' | 'settings';

export interface TabEntry {
  id: TabId;
  labelKey: TranslationKey;
  Icon: ComponentType;
}

/** In display order, left to right. */
export const TABS: readonly TabEntry[] = [
  { id: 'servers', labelKey: 'tabServers', Icon: ServersIcon },
  { id: 'favorites', labelKey: 'tabFavorites', Icon: StarIcon },
  { id: 'monitor', labelKey: 'tabMonitor', Icon: BellIcon },
  { id: 'forum', labelKey: 'tabForum', Icon: ChatIcon },
  { id: 'checkin', labelKey: 'tabCheckIn', Icon: CheckCircleIcon },
  { id: 'settings', labelKey: 'tabSettings', Icon: CogIcon },
];
