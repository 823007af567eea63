import type { SteamClient } from '../../core/settings/registry';

/** Each client's own colour, on the header button and on the confirm button that switches to it. */
export const STEAM_CLIENT_COLOR: Record<SteamClient, string> = { steam: '#1a73e8', steamchina: '#e65100' };
