export { ForumPage } from './forum-page';
export { CheckInPage } from './check-in-page';
