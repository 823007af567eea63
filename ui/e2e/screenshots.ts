import path from 'node:path';
import type { Page } from '@playwright/test';

/**
 * Dialogs are shot as the window shows them; a page is shot whole, in a window as high as it, so
 * the fixed header stays on top.
 */
export function shooterFor(shotDir: string) {
  return async (page: Page, name: string, whole = true) => {
    await page.addStyleTag({
      content: '*, *::before, *::after { transition: none !important; animation: none !important; }',
    });
    const size = page.viewportSize()!;
    if (whole) {
      const height = await page.evaluate(() => document.documentElement.scrollHeight);
      await page.setViewportSize({ width: size.width, height: Math.max(size.height, height) });
    }
    await page.screenshot({ path: path.join(shotDir, name) });
    await page.setViewportSize(size);
  };
}
