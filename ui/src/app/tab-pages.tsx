// The page of each tab.
export { HomePage } from '../servers';
export { SettingsPage } from '../settings';
export { CloudFavoritesPage } from '../favorites';
export { ForumPage } from '../forum';
export { CheckInPage } from '../forum';
export { MonitorPage } from '../monitor';
