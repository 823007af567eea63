// The page of each tab.
export { HomePage } from '../servers/home/home-page';
export { SettingsPage } from '../settings/settings-page';
export { CloudFavoritesPage } from '../favorites/cloud-favorites-page';
export { ForumPage } from '../forum/forum-page';
export { CheckInPage } from '../forum/check-in-page';
export { MonitorPage } from '../monitor/monitor-page';
