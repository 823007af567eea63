// Map pictures for the server views without the real site: one gradient per map name.
import type { Page } from '@playwright/test';

export function mapPicture(name: string): string {
  let hue = 0;
  for (const ch of name) hue = (hue * 31 + ch.charCodeAt(0)) % 360;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="640" height="256" viewBox="0 0 640 256">
    <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="hsl(${hue} 45% 42%)"/><stop offset="1" stop-color="hsl(${(hue + 50) % 360} 50% 22%)"/>
    </linearGradient></defs>
    <rect width="640" height="256" fill="url(#g)"/>
    <path d="M0 200 L120 150 L220 185 L340 120 L460 170 L640 110 L640 256 L0 256Z" fill="rgba(0,0,0,0.25)"/>
  </svg>`;
}

/** Answers every map image request of the page with its stand-in picture. */
export function routeMapPictures(page: Page) {
  return page.route('**/mapimage/**', (route) => {
    const name = decodeURIComponent(new URL(route.request().url()).pathname.split('/').pop() ?? '');
    return route.fulfill({ status: 200, contentType: 'image/svg+xml', body: mapPicture(name) });
  });
}
