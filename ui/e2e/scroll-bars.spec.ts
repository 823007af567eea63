// The page in Chromium with classic scroll bars, as the program's web view draws them: a page
// that scrolls and one that does not take the same width, so nothing shifts sideways between them.
import { expect, test } from '@playwright/test';
import config from '../playwright.config';

// Headless Chromium hides scroll bars unless told otherwise.
test.use({ launchOptions: { ...config.use?.launchOptions, ignoreDefaultArgs: ['--hide-scrollbars'] } });

for (const dark of [false, true]) {
  test(`keeps the page's width on short and long tabs alike, ${dark ? 'dark' : 'light'}`, async ({ page }) => {
    await page.addInitScript((isDark) => {
      localStorage.setItem('vorn-language', 'en');
      localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: isDark }));
    }, dark);
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.goto('/');
    const seen: Record<string, { tabBar: number; main: number; scrolls: boolean }> = {};
    for (const tab of ['Servers', 'Settings', 'Check-in', 'Favorites', 'Monitor']) {
      await page.getByRole('tab', { name: tab }).click();
      await expect(page.getByRole('tab', { name: tab })).toHaveAttribute('aria-selected', 'true');
      seen[tab] = await page.evaluate(() => ({
        tabBar: document.querySelector('[role="tablist"]')!.getBoundingClientRect().left,
        main: document.querySelector('main')!.getBoundingClientRect().width,
        scrolls: document.documentElement.scrollHeight > window.innerHeight,
      }));
    }
    // Both kinds of page were seen, and the frame stood still between them.
    expect(seen.Settings.scrolls).toBe(true);
    expect(seen['Check-in'].scrolls).toBe(false);
    const frame = (tab: string) => ({ tab, tabBar: seen[tab].tabBar, main: seen[tab].main });
    for (const tab of Object.keys(seen)) expect(frame(tab)).toEqual({ ...frame('Settings'), tab });
    // The empty gutter of a short page shows the page's colour, not the web view's white.
    const [root, layout] = await page.evaluate(() => [
      getComputedStyle(document.documentElement).backgroundColor,
      getComputedStyle(document.querySelector('[data-testid="app-layout"]')!).backgroundColor,
    ]);
    expect(root).toBe(layout);
  });
}
