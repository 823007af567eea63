// The servers tab in Chromium against the sample site: the list loads and pages, a search
// narrows it, and the tab is photographed in card and list view, light and dark.
import { expect, test, type Page } from '@playwright/test';
import { installFakeDesktop } from './accounts-stage';
import { routeMapPictures } from './map-pictures';
import { focusLast, scrollDocument, scrollSettled, walkFocus } from './document-scroll';
import { expectMoveButtonsPlaced } from './move-buttons';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startSampleSite, type SampleSite } from '../../tools/sample-site/site.mjs';
import { SERVER_LIFETIME_MS, scaled } from '../test-timeouts';

const here = path.dirname(fileURLToPath(import.meta.url));
const shotDir = path.resolve(here, '../test-results/servers');
let site: SampleSite;

test.describe.configure({ mode: 'serial' });

test.beforeAll(async () => {
  site = await startSampleSite({ count: 70, seed: 7, lifetimeMs: SERVER_LIFETIME_MS });
  await mkdir(shotDir, { recursive: true });
});

test.afterAll(async () => {
  await site?.close();
});

async function openServersTab(
  page: Page,
  {
    dark = false,
    view = 'card',
    favorites = [] as string[],
    language = 'en',
    desktop = false,
    size = { width: 1280, height: 900 },
  } = {},
) {
  await routeMapPictures(page);
  if (desktop) await page.addInitScript(installFakeDesktop);
  await page.addInitScript(
    ([url, isDark, mode, stored, lang]) => {
      localStorage.setItem('apiBaseUrl', url as string);
      localStorage.setItem('vorn-language', lang as string);
      localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: isDark }));
      localStorage.setItem('tamel-desktop-state', JSON.stringify({ viewMode: mode, perPage: 20, favorites: stored }));
    },
    [site.url, dark, view, favorites, language] as const,
  );
  await page.setViewportSize(size);
  await page.goto('/');
}

/** Screenshots show the settled look, not a colour halfway through its transition. */
async function shoot(page: Page, name: string) {
  await page.addStyleTag({ content: '*, *::before, *::after { transition: none !important; }' });
  await page.screenshot({ path: path.join(shotDir, name) });
}

const views = (page: Page) => page.locator('[data-testid="server-card"], [data-testid="server-row"]');

test('lists the site servers and pages through them', async ({ page }) => {
  const answer = await (await fetch(`${site.url}/api/servers?region=all&page=1&per_page=20&game=cs2`)).json();
  const total = Number(answer.total);
  const pages = Math.ceil(total / 20);
  expect(pages).toBeGreaterThan(2);
  site.control.reset();
  await openServersTab(page);
  await expect(page.getByTestId('server-card')).toHaveCount(20);
  const names = () => page.getByTestId('server-card').locator('h3').allTextContents();
  const first = await names();
  expect(first).toEqual(answer.servers.map((s: { name?: string; Name?: string }) => s.name ?? s.Name));

  await page.getByRole('button', { name: 'Next', exact: true }).first().click();
  await expect(page.getByTestId('server-card').first().locator('h3')).not.toHaveText(first[0]);
  const second = await names();
  expect(second.some((name) => first.includes(name))).toBe(false);
  await page.getByRole('button', { name: String(pages), exact: true }).click();
  await expect(page.getByTestId('server-card')).toHaveCount(total - 20 * (pages - 1));

  const lists = site.control.requests().filter((r) => r.method === 'GET' && r.path.startsWith('/api/servers?'));
  expect(lists.map((r) => new URL(`http://x${r.path}`).searchParams.get('page'))).toEqual(['1', '2', String(pages)]);
});

test('a start shows the list loading, never "no servers", until the first page arrives', async ({ page }) => {
  site.control.reset();
  site.control.setRules([{ path: '/api/servers', delayMs: 1500 }]);
  // Every state the document takes from its first script on, whether or not a frame drew it.
  await page.addInitScript(() => {
    const seen = { empty: false, zero: false, placeholder: false };
    (window as unknown as { __firstLook: typeof seen }).__firstLook = seen;
    const look = () => {
      const text = document.body?.innerText ?? '';
      if (text.includes('No servers found')) seen.empty = true;
      if (/(^|\D)0\s*Servers/.test(text)) seen.zero = true;
      if (document.querySelector('[data-testid="list-placeholder"]')) seen.placeholder = true;
    };
    new MutationObserver(look).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await openServersTab(page);
  await expect(page.getByTestId('server-card')).toHaveCount(20, { timeout: scaled(10_000) });
  const seen = await page.evaluate(() => (window as unknown as { __firstLook: object }).__firstLook);
  expect(seen).toEqual({ empty: false, zero: false, placeholder: true });
  site.control.reset();
});

test('a search narrows the list', async ({ page }) => {
  site.control.reset();
  await openServersTab(page);
  await expect(page.getByTestId('server-card')).toHaveCount(20);
  const answer = await (await fetch(`${site.url}/api/servers?region=all&page=1&per_page=20&game=cs2`)).json();
  const target = answer.servers.find((s: { name?: string }) => s.name?.endsWith('#13')) ?? answer.servers[3];
  const word = String(target.name).split(' ').at(-1) as string;
  await page.getByRole('searchbox').first().fill(word);
  await expect(views(page)).toHaveCount(1);
  await expect(page.getByTestId('server-card').locator('h3')).toHaveText(String(target.name));
  expect(site.control.requests().some((r) => r.path.startsWith('/api/servers/search?'))).toBe(true);
});

for (const view of ['card', 'list'] as const) {
  for (const dark of [false, true]) {
    test(`looks right in ${view} view, ${dark ? 'dark' : 'light'}`, async ({ page }) => {
      await openServersTab(page, { dark, view });
      await expect(views(page)).toHaveCount(20);
      await page.waitForLoadState('networkidle');
      // Nothing sticks out sideways, and no text shows a missing value.
      expect(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth)).toBe(true);
      expect(await page.locator('body').innerText()).not.toMatch(/undefined|NaN|\[object/);
      await shoot(page, `servers-${view}-${dark ? 'dark' : 'light'}.png`);
    });
  }
}

test('local favourites outside the program stay offline and Clean Offline removes them', async ({ page }) => {
  await openServersTab(page, { favorites: ['127.0.0.1:27015', '127.0.0.1:27016', 'not an address'] });
  await page.getByRole('button', { name: /^本地收藏/ }).click();
  await expect(page.getByText('No favorite servers')).toBeVisible();
  await page.getByRole('button', { name: 'Show Offline' }).click();
  await expect(page.getByTestId('server-card')).toHaveCount(2);
  await shoot(page, 'servers-local-offline.png');
  await page.getByRole('button', { name: 'Clean Offline' }).click();
  await expect(page.getByText('No favorite servers')).toBeVisible();
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('tamel-desktop-state') ?? '{}').favorites);
  expect(stored).toEqual(['not an address']);
});

test('the add-server and auto-join dialogs', async ({ page }) => {
  await openServersTab(page, { dark: true });
  await expect(page.getByTestId('server-card')).toHaveCount(20);
  await page.getByRole('button', { name: /^本地收藏/ }).click();
  await page.getByRole('button', { name: 'Add Server' }).first().click();
  const add = page.getByRole('dialog', { name: 'Add Server' });
  await add.getByRole('textbox').fill('127.0.0.1');
  await add.getByRole('button', { name: 'Add Server' }).click();
  // Outside the program the live query cannot run, and says why.
  await expect(add.getByRole('alert')).toContainText('desktop');
  await shoot(page, 'servers-add-local-dark.png');
  // The head's close button carries the same name as the cancel button below.
  await add.getByRole('button', { name: 'Cancel' }).last().click();
  await page.getByRole('button', { name: /^本地收藏/ }).click();

  await page.getByTestId('server-card').first().getByRole('button', { name: 'Auto-Join' }).click();
  const autoJoin = page.getByRole('dialog', { name: 'Auto-Join Server' });
  await expect(autoJoin).toContainText('Trigger condition');
  await shoot(page, 'servers-auto-join-dark.png');
  await page.keyboard.press('Escape');
  await expect(autoJoin).toHaveCount(0);
});

test('the Steam client switch in the Simplified Chinese header', async ({ page }) => {
  await openServersTab(page, { language: 'zh-CN' });
  const button = page.locator('header').getByRole('button', { name: /Steam/ });
  await expect(button).toBeVisible();
  await button.click();
  await expect(page.getByRole('dialog')).toBeVisible();
  await shoot(page, 'steam-switch-dialog.png');
  await page.getByRole('dialog').getByRole('button').last().click();
  await expect(page.getByRole('status')).toBeVisible();
  await shoot(page, 'steam-switch-banner.png');
  expect(await page.evaluate(() => localStorage.getItem('steamClient'))).toBe('steamchina');
});

test('the local tool bar wraps cleanly at the minimum window size', async ({ page }) => {
  await openServersTab(page, { favorites: ['127.0.0.1:27015'], view: 'list' });
  await page.setViewportSize({ width: 900, height: 600 });
  await page.getByRole('button', { name: /^本地收藏/ }).click();
  await page.getByRole('button', { name: 'Show Offline' }).click();
  await expect(page.getByTestId('server-row')).toHaveCount(1);
  expect(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth)).toBe(true);
  await shoot(page, 'servers-local-minimum.png');
});

const SIZES = [
  { width: 1280, height: 800 },
  { width: 900, height: 600 },
] as const;

// The add-local button's label in each language; the whole table, since which text runs longest
// differs from text to text.
const ADD_LOCAL_SERVER = {
  en: 'Add Server',
  ja: 'サーバーを追加',
  ko: '서버 추가',
  'zh-CN': '添加服务器',
  'zh-TW': '新增伺服器',
} as const;

/** Texts inside `box` that an element clips, sideways or below, with how many pixels are missing. */
function cutTexts(box: Element): string[] {
  const cut: string[] = [];
  for (const el of box.querySelectorAll<HTMLElement>('h1, h2, h3, p, span, label, button')) {
    if (!el.checkVisibility() || el.textContent?.trim() === '') continue;
    const style = getComputedStyle(el);
    const wide = style.overflowX === 'visible' ? 0 : el.scrollWidth - el.clientWidth;
    const tall = style.overflowY === 'visible' ? 0 : el.scrollHeight - el.clientHeight;
    if (wide > 0.5 || tall > 0.5) cut.push(`${el.textContent!.trim()} (${wide}×${tall})`);
  }
  return cut;
}

for (const size of SIZES) {
  for (const [language, addLabel] of Object.entries(ADD_LOCAL_SERVER)) {
    test(`the add-local dialog and its toasts show their whole texts in ${language} at ${size.width}×${size.height}`, async ({
      page,
    }) => {
      await page.clock.install();
      await openServersTab(page, { language, size, desktop: true, favorites: ['127.0.0.1:27015'] });
      await page.getByRole('button', { name: /^本地收藏/ }).click();
      await expect(page.getByTestId('server-card')).toHaveCount(1);
      // From here on the toasts stay until they have been measured.
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
      const open = () => page.getByRole('button', { name: addLabel, exact: true }).first().click();
      await open();
      const dialog = page.getByRole('dialog', { name: addLabel });
      await expect(dialog).toBeVisible();
      expect(await dialog.evaluate(cutTexts), 'the dialog').toEqual([]);
      const box = (await dialog.boundingBox())!;
      expect(box.y + box.height, "the dialog's foot").toBeLessThanOrEqual(size.height);
      await shoot(page, `add-local-${language}-${size.width}.png`);

      // Once as a favourite already, once as a new one: both answers are title-only toasts.
      for (const [address, count] of [
        ['127.0.0.1:27015', 1],
        ['127.0.0.1:27016', 2],
      ] as const) {
        if (!(await dialog.isVisible())) await open();
        await dialog.getByRole('textbox').fill(address);
        await dialog.getByRole('textbox').press('Enter');
        await expect(page.getByRole('status')).toHaveCount(count);
      }
      const toasts = page.getByRole('status');
      for (const toast of await toasts.all()) {
        // 24 rem at the page's 16 px.
        expect((await toast.boundingBox())!.width, "a toast's width").toBeLessThanOrEqual(384);
        expect(await toast.evaluate(cutTexts), 'a toast').toEqual([]);
      }
      if (language === 'en') {
        await expect(toasts.nth(0)).toHaveText(/Server already in local favorites/);
        await expect(toasts.nth(1)).toHaveText(/Server added to local favorites/);
      }
      await page.screenshot({
        path: path.join(shotDir, `toasts-${language}-${size.width}.png`),
        clip: { x: size.width - 440, y: size.height - 150, width: 440, height: 150 },
      });
    });
  }

  for (const view of ['card', 'list'] as const) {
    test(`the move buttons of a hovered local favourite ${view} stay off its edge at ${size.width}×${size.height}`, async ({
      page,
    }) => {
      await openServersTab(page, {
        view,
        size,
        desktop: true,
        favorites: ['127.0.0.1:27015', '127.0.0.1:27016', '127.0.0.1:27017'],
      });
      await page.getByRole('button', { name: /^本地收藏/ }).click();
      const rows = page.getByTestId(view === 'card' ? 'server-card' : 'server-row');
      await expect(rows).toHaveCount(3);
      await expectMoveButtonsPlaced(rows.nth(1), view);
      await shoot(page, `local-move-buttons-${view}-${size.width}.png`);
    });
  }
}

test("the export toast cuts a long folder, never the file's name", async ({ page }) => {
  const name = 'tamel_favorites_2024-05-01.json';
  const written = `/home/newcomer/Documents/Server lists exported from the browser/${name}`;
  await page.addInitScript(installFakeDesktop);
  // The save dialog answers a long path and the write succeeds.
  await page.addInitScript((answer) => {
    const bridge = window.__VORN_IPC__!;
    const invoke = bridge.invoke;
    bridge.invoke = async (cmd: string, args: Record<string, unknown> = {}) =>
      cmd === 'plugin:dialog|save' ? answer : cmd === 'write_text_file' ? null : invoke(cmd, args);
  }, written);
  await openServersTab(page, { favorites: ['127.0.0.1:27015'] });
  await page.getByRole('button', { name: /^本地收藏/ }).click();
  await expect(page.getByTestId('server-card')).toHaveCount(1);
  await page.getByRole('button', { name: 'Export', exact: true }).click();
  const toast = page.getByRole('status');
  await expect(toast).toHaveText(`🎮Local favorites exported to: ${written}✕`);
  // The file's name stands whole inside the toast; only the folder before it is cut.
  const shown = toast.getByText(name, { exact: true });
  await expect(shown).toBeVisible();
  expect(await toast.evaluate(cutTexts)).toEqual([
    expect.stringMatching(/^Local favorites exported to: \/home\/newcomer\/.*\/ \(\d+/),
  ]);
  const [nameBox, toastBox] = [(await shown.boundingBox())!, (await toast.boundingBox())!];
  expect(nameBox.x + nameBox.width).toBeLessThanOrEqual(toastBox.x + toastBox.width);
  await page.screenshot({
    path: path.join(shotDir, 'export-toast.png'),
    clip: { x: 1280 - 440, y: 900 - 120, width: 440, height: 120 },
  });
});

for (const mode of ['site', 'local'] as const) {
  test(`a page turned below the ${mode} list shows the new page from its top`, async ({ page }) => {
    // Local mode: 45 favourites that all answer, so the second page of 20 is as long as the first.
    const favorites = Array.from({ length: 45 }, (_, i) => `127.0.0.1:${27015 + i}`);
    await openServersTab(page, mode === 'local' ? { desktop: true, favorites } : {});
    if (mode === 'local') await page.getByRole('button', { name: /^本地收藏/ }).click();
    const cards = page.getByTestId('server-card');
    await expect(cards).toHaveCount(20);
    const firstName = await cards.first().locator('h3').textContent();
    await scrollDocument(page, 'end');
    await page.getByRole('button', { name: 'Next', exact: true }).last().click();
    await expect(cards.first().locator('h3')).not.toHaveText(firstName!);
    // The first card of the new page comes to rest in view, below the header and the page bar.
    await expect
      .poll(async () => {
        const box = (await cards.first().boundingBox())!;
        return box.y >= 65 && box.y + box.height <= 900;
      })
      .toBe(true);
    const header = (await page.locator('header').boundingBox())!;
    const bar = (await page.getByText('Per Page').boundingBox())!;
    expect(bar.y).toBeGreaterThanOrEqual(header.y + header.height);

    // Turned from above the list, the page leaves the view where it is.
    await scrollDocument(page, 0);
    const second = await cards.first().locator('h3').textContent();
    await page.getByRole('button', { name: 'Previous', exact: true }).first().click();
    await expect(cards.first().locator('h3')).not.toHaveText(second!);
    await expect(cards.first().locator('h3')).toHaveText(firstName!);
    // Two frames: a scroll started with the new page would have moved by then.
    const scrolled = await page.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(window.scrollY)))),
    );
    expect(scrolled).toBe(0);
  });
}

test('the keyboard scrolls the list from the start, before anything was clicked', async ({ page }) => {
  await openServersTab(page);
  await expect(page.getByTestId('server-card')).toHaveCount(20);
  const down = () => page.evaluate(() => window.scrollY);
  for (const key of ['PageDown', 'Space', 'ArrowDown', 'End']) {
    await page.keyboard.press(key);
    await expect.poll(down, key).toBeGreaterThan(0);
    await scrollDocument(page, 0);
    await scrollSettled(page);
  }
  // Nothing took the focus on the way: the keys went to the document itself.
  expect(await page.evaluate(() => document.activeElement === document.body)).toBe(true);
});

test('a tab picked below a scrolled list opens at its top', async ({ page }) => {
  await openServersTab(page);
  await expect(page.getByTestId('server-card')).toHaveCount(20);
  const cards = page.getByTestId('server-card');
  for (const [tab, first] of [
    ['Monitor', page.getByRole('heading', { name: 'Map Monitor' })],
    ['Settings', page.getByRole('heading', { name: 'Settings', exact: true })],
  ] as const) {
    // As a user would: the wheel over the list, down to its end.
    await page.mouse.move(640, 600);
    await page.mouse.wheel(0, 20_000);
    await expect.poll(() => cards.last().evaluate((el) => el.getBoundingClientRect().bottom <= innerHeight)).toBe(true);
    await page.getByRole('tab', { name: tab }).click();
    // Its first thing shows just below the header.
    const header = (await page.locator('header').boundingBox())!;
    const box = (await first.boundingBox())!;
    expect(box.y, tab).toBeGreaterThanOrEqual(header.y + header.height);
    expect(box.y, tab).toBeLessThan(header.y + header.height + 120);
    await page.getByRole('tab', { name: 'Servers' }).click();
    await expect(cards).toHaveCount(20);
  }
});

test('walking up the list with Shift+Tab, every control that takes the focus shows below the header', async ({
  page,
}) => {
  await openServersTab(page, { size: { width: 1360, height: 800 } });
  await expect(page.getByTestId('server-card')).toHaveCount(20);
  await focusLast(page, 'main');
  const { reached, hidden } = await walkFocus(page, 'Shift+Tab', 'main');
  expect(hidden).toEqual([]);
  expect(reached).toBeGreaterThan(40);
});
