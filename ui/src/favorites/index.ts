export { CloudFavoritesPage } from './cloud-favorites-page';
