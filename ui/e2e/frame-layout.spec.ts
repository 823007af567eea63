// The page frame in Chromium: every language in light and dark mode, at the main window's
// default and minimum sizes. Screenshots land in test-results/ for a person to look at.
import { expect, test, type Page } from '@playwright/test';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const shotDir = path.resolve(here, '../test-results/frame');

const LANGUAGES = [
  { code: 'en', lang: 'en', servers: 'Servers' },
  { code: 'ja', lang: 'ja', servers: 'サーバー' },
  { code: 'zh-CN', lang: 'zh-CN', servers: '服务器' },
  { code: 'zh-TW', lang: 'zh-TW', servers: '伺服器' },
  { code: 'ko', lang: 'ko', servers: '서버' },
] as const;

const SIZES = [
  { name: 'default', width: 1280, height: 800 },
  { name: 'minimum', width: 900, height: 600 },
] as const;

async function openPage(page: Page, language: string, darkMode: boolean) {
  await page.addInitScript(
    ([lang, dark]) => {
      localStorage.setItem('vorn-language', lang as string);
      localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: dark }));
    },
    [language, darkMode] as const,
  );
  await page.goto('/');
  await expect(page.getByRole('tab')).toHaveCount(6);
}

/** Texts that give away a missing or wrongly read translation key. */
async function suspiciousTexts(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const found: string[] = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent ?? '';
      // Only what is shown: the hidden monitor page lists its template placeholders on purpose.
      if (!node.parentElement?.checkVisibility()) continue;
      if (/undefined|null|\[object|NaN|\{\w+\}/.test(text)) found.push(text);
      // A bare camelCase word is a key shown instead of its text.
      if (/^\s*[a-z]+[A-Z]\w*\s*$/.test(text)) found.push(text);
    }
    for (const el of document.querySelectorAll<HTMLElement>('[title], [aria-label], [placeholder]')) {
      for (const attr of ['title', 'aria-label', 'placeholder']) {
        const value = el.getAttribute(attr);
        if (value !== null && (value.trim() === '' || /undefined|\[object/.test(value))) found.push(`${attr}=${value}`);
      }
    }
    return found;
  });
}

/** Everything in the header stays inside it, in one row, without overlapping. */
async function headerProblems(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const problems: string[] = [];
    const header = document.querySelector('header');
    if (!header) return ['no header'];
    const box = header.getBoundingClientRect();
    if (header.scrollWidth > header.clientWidth) problems.push('header scrolls sideways');
    if (document.documentElement.scrollWidth > window.innerWidth) problems.push('page scrolls sideways');
    const row = header.firstElementChild as HTMLElement;
    const groups = [...row.children].map((el) => el.getBoundingClientRect());
    for (const [i, g] of groups.entries()) {
      if (g.left < box.left - 0.5 || g.right > box.right + 0.5) problems.push(`group ${i} leaves the header`);
      if (g.top < box.top - 0.5 || g.bottom > box.bottom + 0.5) problems.push(`group ${i} is taller than the header`);
      if (i > 0 && g.width > 0 && groups[i - 1].right > g.left + 0.5)
        problems.push(`group ${i} overlaps group ${i - 1}`);
    }
    const tabs = [...header.querySelectorAll<HTMLElement>('[role="tab"]')];
    const tops = new Set(tabs.map((tab) => Math.round(tab.getBoundingClientRect().top)));
    if (tops.size !== 1) problems.push('tabs wrap onto several lines');
    for (const tab of tabs) {
      if (tab.scrollWidth > tab.clientWidth + 0.5) problems.push(`tab "${tab.textContent}" is cut`);
    }
    return problems;
  });
}

/** The labels the tab buttons show beside their icons, each whole and on screen. */
async function shownTabLabels(page: Page): Promise<string[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('header [role="tab"] span')]
      .filter((label) => {
        const box = label.getBoundingClientRect();
        return (
          label.checkVisibility() &&
          box.width > 0 &&
          box.left >= 0 &&
          box.right <= window.innerWidth &&
          label.scrollWidth <= label.clientWidth + 0.5
        );
      })
      .map((label) => label.textContent ?? ''),
  );
}

/** Whether the raised tab is painted dark grey rather than white. */
function activeTabIsDark(el: Element): boolean {
  const probe = document.createElement('canvas').getContext('2d')!;
  probe.fillStyle = getComputedStyle(el).backgroundColor;
  probe.fillRect(0, 0, 1, 1);
  const [r, g, b] = probe.getImageData(0, 0, 1, 1).data;
  return (r + g + b) / 3 < 128;
}

test.beforeAll(async () => {
  await mkdir(shotDir, { recursive: true });
});

for (const language of LANGUAGES) {
  for (const dark of [false, true]) {
    const mode = dark ? 'dark' : 'light';
    test(`renders in ${language.code}, ${mode}`, async ({ page }) => {
      for (const size of SIZES) {
        await page.setViewportSize({ width: size.width, height: size.height });
        await openPage(page, language.code, dark);

        expect(await page.evaluate(() => document.documentElement.classList.contains('dark'))).toBe(dark);
        expect(await page.evaluate(() => document.documentElement.lang)).toBe(language.lang);
        const active = page.getByRole('tab', { name: language.servers });
        await expect(active).toHaveAttribute('aria-selected', 'true');
        // The raised tab is white in light mode and dark grey in dark mode.
        expect(await active.evaluate(activeTabIsDark)).toBe(dark);
        expect(await suspiciousTexts(page)).toEqual([]);
        expect(await headerProblems(page)).toEqual([]);
        expect(await shownTabLabels(page)).toHaveLength(6);

        await page.screenshot({ path: path.join(shotDir, `${language.code}-${mode}-${size.name}.png`) });
      }
    });
  }
}

test('a dark start is dark from its first style: no colour fades in from light', async ({ page }) => {
  // Every colour the page fades while it loads (the countdown's bar moves on its own).
  await page.addInitScript(() => {
    const seen: string[] = [];
    (window as unknown as { transitionsSeen: string[] }).transitionsSeen = seen;
    document.addEventListener(
      'transitionrun',
      (event) => {
        if (!event.propertyName.includes('color')) return;
        const el = event.target as Element;
        seen.push(`${el.tagName.toLowerCase()} ${(el.textContent ?? '').trim().slice(0, 20)}: ${event.propertyName}`);
      },
      true,
    );
  });
  await openPage(page, 'en', true);
  // A transition's event comes with the frame after it starts.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  expect(await page.evaluate(() => (window as unknown as { transitionsSeen: string[] }).transitionsSeen)).toEqual([]);
});

test('shows the title beside the logo at the default size only', async ({ page }) => {
  // 1265: the default window beside a classic scrollbar, as the program's web view draws it.
  for (const width of [1280, 1265]) {
    await page.setViewportSize({ width, height: 800 });
    await openPage(page, 'en', true);
    const title = page.getByRole('heading', { name: 'Vorn Server Browser' });
    await expect(title).toBeVisible();
    expect(await title.evaluate((h) => h.scrollWidth <= h.clientWidth)).toBe(true);
  }
  await page.setViewportSize({ width: 900, height: 600 });
  await expect(page.getByRole('heading', { name: 'Vorn Server Browser' })).toBeHidden();
});

test('switches tabs and keeps the monitor page mounted while hidden', async ({ page }) => {
  await openPage(page, 'en', false);
  const monitor = page.getByTestId('monitor-page');
  await expect(monitor).toBeHidden();
  await expect(monitor).toHaveCount(1);

  await page.getByRole('tab', { name: 'Monitor' }).click();
  await expect(monitor).toBeVisible();
  await expect(page.locator('[data-tab-page="servers"]')).toHaveCount(0);

  await page.getByRole('tab', { name: 'Settings' }).click();
  await expect(page.getByRole('tab', { name: 'Settings' })).toHaveAttribute('aria-selected', 'true');
  await expect(page.locator('[data-tab-page="settings"]')).toBeVisible();
  await expect(monitor).toBeHidden();
  await expect(monitor).toHaveCount(1);
  await page.screenshot({ path: path.join(shotDir, 'en-light-settings-tab.png') });
});

test('keeps the context menu and reload keys in a plain browser', async ({ page }) => {
  await openPage(page, 'en', true);
  const prevented = await page.evaluate(() => {
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    const key = new KeyboardEvent('keydown', { key: 'F5', bubbles: true, cancelable: true });
    document.body.dispatchEvent(menu);
    document.body.dispatchEvent(key);
    return [menu.defaultPrevented, key.defaultPrevented];
  });
  expect(prevented).toEqual([false, false]);
});

test('draws a stored background image under its veil', async ({ page }) => {
  // A 2×2 PNG, purple.
  const image =
    'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFUlEQVR42mNkaP/PwMDAwMTAwMDAAAAkHAKB0ZqfVgAAAABJRU5ErkJggg==';
  await page.addInitScript((img) => {
    localStorage.setItem('vorn-language', 'en');
    localStorage.setItem(
      'vorn-theme-settings',
      JSON.stringify({ darkMode: true, backgroundImage: img, backgroundOpacity: 40, glassEffect: false }),
    );
  }, image);
  await page.goto('/');
  const layout = page.getByTestId('app-layout');
  await expect(layout).toHaveCSS('background-size', 'cover');
  expect(await layout.evaluate((el) => getComputedStyle(el).backgroundImage)).toContain('data:image/png');
  await expect(page.getByTestId('background-veil')).toHaveCSS('opacity', '0.6');
  await expect(page.locator('header')).toHaveCSS('backdrop-filter', /blur/);
});
