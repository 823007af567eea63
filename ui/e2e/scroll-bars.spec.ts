// The page in Chromium with classic scroll bars, as the program's web view draws them: a page
// that scrolls and one that does not take the same width, so nothing shifts sideways between them,
// and the one scroll bar, the window's own, shows beside the header and each tab the colours they
// show.
import { expect, test, type Page } from '@playwright/test';
import config from '../playwright.config';

// Headless Chromium hides scroll bars unless told otherwise.
test.use({ launchOptions: { ...config.use?.launchOptions, ignoreDefaultArgs: ['--hide-scrollbars'] } });

const TABS = ['Servers', 'Favorites', 'Monitor', 'Forum', 'Check-in', 'Settings'];

async function openTab(page: Page, tab: string) {
  await page.getByRole('tab', { name: tab }).click();
  await expect(page.getByRole('tab', { name: tab })).toHaveAttribute('aria-selected', 'true');
  // The forum tab asks for the forum account at once; its dialog goes, the tab stays.
  if (tab === 'Forum') {
    await page.getByRole('dialog').getByRole('button').first().click();
    await expect(page.getByRole('dialog')).toHaveCount(0);
  }
}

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
      await openTab(page, tab);
      seen[tab] = await page.evaluate(() => ({
        tabBar: document.querySelector('[role="tablist"]')!.getBoundingClientRect().left,
        main: document.querySelector('main')!.getBoundingClientRect().width,
        scrolls: document.documentElement.scrollHeight > document.documentElement.clientHeight,
      }));
    }
    // Both kinds of page were seen, and the frame stood still between them.
    expect(seen.Settings.scrolls).toBe(true);
    expect(seen['Check-in'].scrolls).toBe(false);
    const frame = (tab: string) => ({ tab, tabBar: seen[tab].tabBar, main: seen[tab].main });
    for (const tab of Object.keys(seen)) expect(frame(tab)).toEqual({ ...frame('Settings'), tab });
    // The bar's gutter beside the layout shows the page's colour, not the web view's white.
    const [root, layout] = await page.evaluate(() => [
      getComputedStyle(document.documentElement).backgroundColor,
      getComputedStyle(document.querySelector('[data-testid="app-layout"]')!).backgroundColor,
    ]);
    expect(root).toBe(layout);
  });
}

/** The elements that show a vertical scroll bar's gutter, the window's own included. */
function gutters(page: Page) {
  return page.evaluate(() => {
    const found: string[] = [];
    if (window.innerWidth > document.documentElement.clientWidth) found.push('the window');
    for (const el of document.querySelectorAll<HTMLElement>('body *')) {
      // Inline boxes have no client box to measure a bar against.
      if (!el.checkVisibility() || (el.clientWidth === 0 && el.clientHeight === 0)) continue;
      const style = getComputedStyle(el);
      const bar =
        el.offsetWidth - el.clientWidth - parseFloat(style.borderLeftWidth) - parseFloat(style.borderRightWidth);
      if (bar > 0) found.push(`${el.tagName.toLowerCase()}[${el.dataset.testid ?? el.className}]`);
    }
    return found;
  });
}

/**
 * Rows of the window at which the gutter's pixel (3 px in from the window's edge) differs from the
 * pixel just left of the gutter, with both colours; rows under the bar's thumb are left out.
 */
async function gutterMismatches(page: Page) {
  // A tab may still change its length (a list that loads) while the shot is taken: the scroll
  // state that places the thumb counts only when it reads the same on both sides of the shot.
  const scrollState = () =>
    page.evaluate(() => {
      const root = document.documentElement;
      return { top: root.scrollTop, height: root.scrollHeight, shown: root.clientHeight };
    });
  let state: Awaited<ReturnType<typeof scrollState>> | undefined;
  let shot = '';
  await expect
    .poll(async () => {
      const before = await scrollState();
      shot = (await page.screenshot()).toString('base64');
      state = await scrollState();
      return JSON.stringify(before) === JSON.stringify(state);
    })
    .toBe(true);
  return page.evaluate(
    async ([png, scroll]) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const ctx = canvas.getContext('2d')!;
      ctx.drawImage(image, 0, 0);
      const root = document.documentElement;
      const box = { right: window.innerWidth, bottom: window.innerHeight };
      const bar = window.innerWidth - root.clientWidth;
      const header = document.querySelector('header')!.getBoundingClientRect();
      const trackTop = header.bottom;
      const track = box.bottom - trackTop;
      const thumb =
        scroll.height > scroll.shown
          ? {
              top: trackTop + (track * scroll.top) / scroll.height - 6,
              bottom: trackTop + (track * (scroll.top + scroll.shown)) / scroll.height + 6,
            }
          : null;
      const pixel = (x: number, y: number) => [...ctx.getImageData(x, y, 1, 1).data.slice(0, 3)];
      const rows = [header.top + 20, header.top + 45];
      for (let y = trackTop + 20; y < box.bottom - 2; y += 37) rows.push(y);
      const found: string[] = [];
      for (const y of rows.map(Math.round)) {
        if (thumb && y >= thumb.top && y <= thumb.bottom) continue;
        const inGutter = pixel(Math.round(box.right - 3), y);
        const beside = pixel(Math.round(box.right - bar - 2), y);
        if (inGutter.some((v, i) => Math.abs(v - beside[i]) > 3)) found.push(`row ${y}: ${inGutter} beside ${beside}`);
      }
      return { bar, found };
    },
    [shot, state!] as const,
  );
}

for (const size of [
  { width: 1360, height: 800 },
  { width: 900, height: 600 },
]) {
  for (const dark of [false, true]) {
    test(`one scroll bar at the window's edge, in the colours beside it, on every tab at ${size.width}×${size.height}, ${dark ? 'dark' : 'light'}`, async ({
      page,
    }) => {
      await page.addInitScript((isDark) => {
        localStorage.setItem('vorn-language', 'en');
        localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: isDark }));
      }, dark);
      await page.setViewportSize(size);
      await page.goto('/');
      for (const tab of TABS) {
        await openTab(page, tab);
        expect(await gutters(page), tab).toEqual(['the window']);
        // The header runs up to the bar, which shows its colour beside it (below).
        const edges = await page.evaluate(() => ({
          header: document.querySelector('header')!.getBoundingClientRect().right,
          bar: document.documentElement.clientWidth,
          window: window.innerWidth,
        }));
        expect(edges, tab).toEqual({ header: size.width - 10, bar: size.width - 10, window: size.width });
        const { bar, found } = await gutterMismatches(page);
        expect(bar, tab).toBe(10);
        expect(found, tab).toEqual([]);
      }
    });
  }
}
