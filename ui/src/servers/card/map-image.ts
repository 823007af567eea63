import { SITE_URL } from '../../core/api/config';

// Always the site's fixed address, whatever API base the settings name.
export const DEFAULT_MAP_IMAGE_URL = `${SITE_URL}/mapimage/default_1.webp`;

export function cardMapImageUrl(mapName: string, mapImageUrl?: string): string {
  if (mapImageUrl && mapImageUrl.startsWith('/')) return `${SITE_URL}${mapImageUrl}.webp`;
  if (mapImageUrl) return mapImageUrl;
  return `${SITE_URL}/mapimage/${encodeURIComponent(mapName)}.webp`;
}
