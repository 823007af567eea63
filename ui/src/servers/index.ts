// What other features use of the servers tab: its page, the server views the cloud favourites
// reuse, the live query bridge and the Steam join links.
export { HomePage } from './home/home-page';
export { ServerCard } from './card/server-card';
export { ServerListRow } from './card/server-list-row';
export { MovableServer } from './card/move-buttons';
export { ServerDetailModal } from './detail/server-detail-modal';
export { AutoRefreshCountdown } from './list-controls/auto-refresh-countdown';
export { ServerCardSkeleton } from './list-controls/skeletons';
export { ViewModeToggle } from './list-controls/view-mode-toggle';
export {
  failedQueryResult,
  isDesktopRuntime,
  parseServerAddress,
  queryServerA2s,
  type ServerAddress,
  type ServerInfo,
} from './query-bridge';
export { buildSteamJoinUrl } from './steam/steam-join-url';
export { pageNavigation } from './steam/open-steam-link';
export { openJoinLink } from './steam/join-link';
export { SteamClientSwitch } from './steam/steam-client-switch';
