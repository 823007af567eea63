// The server detail view in Chromium against the sample site: it opens from a card with its
// facts, players, player-count chart, map history and query statistics, and is photographed in
// light and dark, with a map session dialog over it. Screenshots land in test-results/detail/.
import { expect, test, type Locator, type Page } from '@playwright/test';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startSampleSite, type SampleSite } from '../../tools/sample-site/site.mjs';
import { clickServerCard } from './server-detail';
import { SERVER_LIFETIME_MS } from '../test-timeouts';

const here = path.dirname(fileURLToPath(import.meta.url));
const shotDir = path.resolve(here, '../test-results/detail');
let site: SampleSite;

test.describe.configure({ mode: 'serial' });

test.beforeAll(async () => {
  site = await startSampleSite({ count: 40, seed: 3, lifetimeMs: SERVER_LIFETIME_MS });
  await mkdir(shotDir, { recursive: true });
});

test.afterAll(async () => {
  await site?.close();
});

async function openServersTab(page: Page, { dark = false, language = 'en' } = {}) {
  await page.route('**/mapimage/**', (route) =>
    route.fulfill({
      status: 200,
      contentType: 'image/svg+xml',
      body: '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"><rect width="8" height="4" fill="#4b6584"/></svg>',
    }),
  );
  await page.addInitScript(
    ([url, isDark, lang]) => {
      localStorage.setItem('apiBaseUrl', url as string);
      localStorage.setItem('vorn-language', lang as string);
      localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: isDark }));
      localStorage.setItem(
        'tamel-desktop-state',
        JSON.stringify({ viewMode: 'card', perPage: 20, selectedGameType: 'all' }),
      );
    },
    [site.url, dark, language] as const,
  );
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.goto('/');
  await expect(page.getByTestId('server-card').first()).toBeVisible();
}

/** The first listed server that has an ID, players and bots, so every part of the view shows. */
async function richServerName(): Promise<string> {
  const answer = await (await fetch(`${site.url}/api/servers?region=all&page=1&per_page=20`)).json();
  const server = answer.servers.find(
    (s: Record<string, unknown>) => s.ID !== undefined && Number(s.players) > 0 && Number(s.bots) > 0,
  );
  return String(server.name);
}

async function openDetail(page: Page, name: string): Promise<Locator> {
  const dialog = await clickServerCard(page, name);
  await expect(dialog).toBeVisible();
  await expect(dialog.getByRole('img', { name: 'Player History' })).toBeVisible();
  await expect(dialog.getByText('● 当前')).toBeVisible();
  await expect(dialog.getByText('Total Queries')).toBeVisible();
  await expect(dialog.getByRole('img', { name: 'Query Latency Trend (24h)' })).toBeVisible();
  return dialog;
}

/** Whether a canvas holds drawn pixels, and its backing size against its shown size. */
async function canvasState(canvas: Locator) {
  return canvas.evaluate((el: HTMLCanvasElement) => {
    const ctx = el.getContext('2d')!;
    const data = ctx.getImageData(0, 0, el.width, el.height).data;
    let painted = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] > 0) painted++;
    const box = el.getBoundingClientRect();
    return {
      painted,
      width: el.width,
      height: el.height,
      shownWidth: box.width,
      shownHeight: box.height,
      ratio: devicePixelRatio,
    };
  });
}

/** Elements in the dialog whose content runs past their own box sideways. */
async function overflowing(dialog: Locator): Promise<string[]> {
  return dialog.evaluate((root) => {
    const found: string[] = [];
    for (const el of root.querySelectorAll<HTMLElement>('*')) {
      const style = getComputedStyle(el);
      if (
        style.overflowX === 'hidden' ||
        style.textOverflow === 'ellipsis' ||
        el.tagName === 'PRE' ||
        el.tagName === 'svg'
      )
        continue;
      if (el.scrollWidth > el.clientWidth + 1 && el.clientWidth > 0 && style.overflowX !== 'auto')
        found.push(`${el.tagName}.${el.className}`);
    }
    return found;
  });
}

for (const dark of [false, true]) {
  const mode = dark ? 'dark' : 'light';
  test(`opens a server's details with its chart, ${mode}`, async ({ page }) => {
    const name = await richServerName();
    await openServersTab(page, { dark });
    site.control.clearRequests();
    const dialog = await openDetail(page, name);

    const chart = await canvasState(dialog.getByRole('img', { name: 'Player History' }));
    expect(chart.painted).toBeGreaterThan(500);
    expect(chart.width).toBe(Math.round(chart.shownWidth * chart.ratio));
    expect(chart.shownHeight).toBe(160);
    expect(await overflowing(dialog)).toEqual([]);
    expect(await dialog.innerText()).not.toMatch(/undefined|NaN|\[object|Invalid Date/);
    const box = (await dialog.boundingBox())!;
    expect(box.width).toBeLessThanOrEqual(672);
    expect(box.height).toBeLessThanOrEqual(900 * 0.9 + 1);
    await page.screenshot({ path: path.join(shotDir, `detail-${mode}.png`) });

    // Scrolled down to the map history and query statistics.
    await dialog.getByText('Recent Query Records').scrollIntoViewIfNeeded();
    await dialog.getByRole('button', { name: 'A2S Data (click to expand)' }).first().click();
    await page.screenshot({ path: path.join(shotDir, `detail-${mode}-statistics.png`) });

    await dialog.getByRole('button', { name: /当前/ }).click();
    const session = page.getByRole('dialog').nth(1);
    await expect(session.getByRole('img', { name: 'Player Count Curve' })).toBeVisible();
    expect((await canvasState(session.getByRole('img', { name: 'Player Count Curve' }))).painted).toBeGreaterThan(500);
    await page.screenshot({ path: path.join(shotDir, `detail-${mode}-session.png`) });

    // One Escape closes the session dialog and the detail view together.
    await page.keyboard.press('Escape');
    await expect(page.getByRole('dialog')).toHaveCount(0);

    const paths = site.control.requests().map((r) => r.path);
    expect(paths.some((p) => /\/api\/server\/\d+\/players$/.test(p))).toBe(true);
    expect(paths.some((p) => /\/api\/server\/\d+\/stats\?period=24h$/.test(p))).toBe(true);
    expect(paths.some((p) => /\/api\/server\/[\d.]+:\d+\/maphistory\?page=1&per_page=5$/.test(p))).toBe(true);
  });
}

test('changes the chart period and pages the map history', async ({ page }) => {
  const name = await richServerName();
  await openServersTab(page, { language: 'zh-CN' });
  const dialog = await clickServerCard(page, name);
  const chart = dialog.getByRole('img', { name: '玩家历史' });
  await expect(chart).toBeVisible();
  const before = await chart.evaluate((el: HTMLCanvasElement) => el.toDataURL());
  await dialog.getByRole('button', { name: '7 天' }).click();
  await expect.poll(() => chart.evaluate((el: HTMLCanvasElement) => el.toDataURL())).not.toBe(before);
  await dialog.getByRole('button', { name: '下一页' }).click();
  await expect(dialog.getByText('2 / 3')).toBeVisible();
  await expect(dialog.getByText('● 当前')).toHaveCount(0);
  await page.screenshot({ path: path.join(shotDir, 'detail-zh-CN-7d.png') });
});

test('the players section shows Loading from the first frame until the players arrive', async ({ page }) => {
  const name = await richServerName();
  // Every text the page's document ever held, in nodes added or taken away: a section drawn for
  // one frame and then replaced still leaves its nodes here.
  await page.addInitScript(() => {
    const seen: string[] = [];
    Object.defineProperty(window, '__seenTexts', { value: seen });
    new MutationObserver((records) => {
      for (const record of records)
        for (const node of [...record.addedNodes, ...record.removedNodes]) seen.push(node.textContent ?? '');
    }).observe(document, { childList: true, subtree: true });
  });
  await openServersTab(page);
  // The detail view's requests answer late, so the loading state lasts long enough to be seen.
  site.control.setRules([{ path: '/api/server/*', delayMs: 400 }]);
  try {
    await page
      .getByTestId('server-card')
      .filter({ has: page.getByRole('heading', { name, exact: true }) })
      .locator('h3')
      .click();
    const players = page.getByRole('dialog', { name }).getByRole('region', { name: 'Online Players' });
    await expect(players.getByText('Loading...')).toBeVisible();
    await expect(players.getByRole('listitem').first()).toBeVisible();
  } finally {
    site.control.setRules([]);
  }
  const flashed = await page.evaluate(() =>
    (window as unknown as { __seenTexts: string[] }).__seenTexts.filter((text) =>
      /Unable to get player list|Login to view full player info/.test(text),
    ),
  );
  expect(flashed).toEqual([]);
});

/**
 * The alpha of the device-pixel rows around the chart's top grid line (20 CSS px down), as most
 * columns of the plot show them: the few the curves cross do not count.
 */
async function topGridRows(canvas: Locator) {
  return canvas.evaluate((el: HTMLCanvasElement) => {
    const r = devicePixelRatio;
    const { data } = el.getContext('2d')!.getImageData(0, 0, el.width, el.height);
    const from = Math.floor(16 * r);
    const to = Math.ceil(24 * r);
    const seen = new Map<string, number>();
    for (let x = Math.ceil(45 * r); x < el.width - Math.ceil(25 * r); x++) {
      const rows: number[] = [];
      for (let y = from; y <= to; y++) rows.push(data[(y * el.width + x) * 4 + 3]);
      seen.set(rows.join(','), (seen.get(rows.join(',')) ?? 0) + 1);
    }
    const [common] = [...seen].sort((a, b) => b[1] - a[1])[0];
    return common.split(',').map(Number);
  });
}

for (const ratio of [1, 1.5, 2]) {
  test.describe(`at a pixel ratio of ${ratio}`, () => {
    test.use({ deviceScaleFactor: ratio });

    test('draws the chart grid on whole device pixels, at full strength', async ({ page }) => {
      const name = await richServerName();
      await openServersTab(page);
      const dialog = await openDetail(page, name);
      const chart = dialog.getByRole('img', { name: 'Player History' });
      await expect.poll(async () => (await canvasState(chart)).painted).toBeGreaterThan(500);
      const line = (await topGridRows(chart)).filter((alpha) => alpha > 0);
      expect(line).toEqual(Array(Math.max(1, Math.round(ratio))).fill(255));
    });
  });
}
