// The settings page in Chromium: each sub-tab photographed in light and dark, the language
// switching live, settings that the servers tab reads, the API address, and clearing all data
// in a plain browser (where the restart is refused and the page goes on).
import { expect, test, type Page } from '@playwright/test';
import { SERVER_LIFETIME_MS, scaled } from '../test-timeouts';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { focusLast, walkFocus } from './document-scroll';
import { shooterFor } from './screenshots';
import { startSampleSite, type SampleSite } from '../../tools/sample-site/site.mjs';
import { startSampleUpdate, type SampleUpdate } from '../../tools/sample-update/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shotDir = path.resolve(here, '../test-results/settings');
let site: SampleSite;
let other: SampleSite;
let host: SampleUpdate;

// A chosen background: a soft diagonal gradient.
const IMAGE = `data:image/svg+xml;base64,${Buffer.from(
  '<svg xmlns="http://www.w3.org/2000/svg" width="800" height="500"><defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">' +
    '<stop offset="0" stop-color="#6366f1"/><stop offset="0.5" stop-color="#ec4899"/><stop offset="1" stop-color="#f59e0b"/>' +
    '</linearGradient></defs><rect width="800" height="500" fill="url(#g)"/></svg>',
).toString('base64')}`;

test.describe.configure({ mode: 'serial' });

test.beforeAll(async () => {
  site = await startSampleSite({ count: 30, seed: 3, lifetimeMs: SERVER_LIFETIME_MS });
  other = await startSampleSite({ count: 4, seed: 9, lifetimeMs: SERVER_LIFETIME_MS });
  host = await startSampleUpdate({ mode: 'same', lifetimeMs: SERVER_LIFETIME_MS });
  await mkdir(shotDir, { recursive: true });
});

// A handler still forwarding to a loopback server when the test ends fails on the closed page.
test.afterEach(async ({ page }) => {
  await page.unrouteAll({ behavior: 'ignoreErrors' });
});

test.afterAll(async () => {
  await Promise.all([site?.close(), other?.close(), host?.close()]);
});

async function openSettings(page: Page, { dark = false, language = 'en', extra = {} as Record<string, string> } = {}) {
  // The automatic update check finds the running version.
  await page.route('**/tamel-server-clients/update.json', async (route) =>
    route.fulfill({ response: await route.fetch({ url: host.manifestUrl }) }),
  );
  await page.addInitScript(
    ([url, isDark, lang, more]) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('apiBaseUrl', url as string);
      localStorage.setItem('vorn-language', lang as string);
      localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: isDark }));
      for (const [key, value] of Object.entries(more as Record<string, string>)) localStorage.setItem(key, value);
    },
    [site.url, dark, language, extra] as const,
  );
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.goto('/');
  await page.getByRole('tab').last().click();
  await expect(page.getByRole('tablist', { name: /.+/ }).getByRole('tab')).toHaveCount(4);
}

const shoot = shooterFor(shotDir);

/** Texts that give away a missing translation or a value shown raw. */
async function suspiciousTexts(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const found: string[] = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent ?? '';
      if (/undefined|null|\[object|NaN/.test(text) || /^\s*[a-z]+[A-Z]\w*\s*$/.test(text)) found.push(text);
    }
    return found;
  });
}

const subTab = (page: Page, name: string) => page.getByRole('tablist', { name: 'Settings' }).getByRole('tab', { name });

for (const dark of [false, true]) {
  const mode = dark ? 'dark' : 'light';

  test(`general sub-tab, ${mode}`, async ({ page }) => {
    await openSettings(page, { dark, extra: { steamClient: 'steamchina', autoRefreshInterval: '45' } });
    await expect(page.getByRole('heading', { name: 'Settings', level: 2 })).toBeVisible();
    await expect(page.getByRole('textbox', { name: 'Custom (seconds)' })).toHaveValue('45');
    await page.getByRole('textbox', { name: 'Live Server Query Test' }).fill('127.0.0.1:27015');
    await page.getByRole('button', { name: 'Query', exact: true }).click();
    await expect(page.getByRole('alert')).toContainText('desktop shell runtime not available');
    expect(await suspiciousTexts(page)).toEqual([]);
    expect(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth)).toBe(true);
    await shoot(page, `settings-general-${mode}.png`);
  });

  test(`appearance, colours and log sub-tabs, ${mode}`, async ({ page }) => {
    await openSettings(page, {
      dark,
      extra: {
        'vorn-theme-settings': JSON.stringify({ darkMode: dark, backgroundImage: IMAGE, backgroundOpacity: 70 }),
      },
    });
    await subTab(page, 'Appearance').click();
    await expect(page.getByRole('img', { name: 'Background preview' })).toBeVisible();
    await expect(page.getByText('Background Visibility: 70%')).toBeVisible();
    await shoot(page, `settings-appearance-${mode}.png`);

    await subTab(page, 'Colors').click();
    await page.getByRole('button', { name: /Primary Color/ }).click();
    await expect(page.getByText('预设颜色')).toBeVisible();
    expect(await suspiciousTexts(page)).toEqual([]);
    await shoot(page, `settings-colors-${mode}.png`);

    // The servers tab writes the log; coming back shows it.
    await page.getByRole('tab', { name: 'Servers' }).click();
    await expect(page.getByTestId('server-card').first()).toBeVisible();
    await page.getByRole('tab', { name: 'Settings' }).click();
    await subTab(page, 'Operation Log').click();
    const rows = page.getByTestId('log-row');
    await expect(rows.first()).toContainText(/^\d\d:\d\d:\d\dINFOAPIGET \/api\//);
    await shoot(page, `settings-log-${mode}.png`, false);
  });
}

test('the language switches live and the Steam switch follows Simplified Chinese', async ({ page }) => {
  await openSettings(page);
  const picker = page.getByRole('combobox', { name: 'Display Language' });
  await picker.selectOption('ja');
  await expect(page.getByRole('tab', { name: 'サーバー' })).toBeVisible();
  await expect(page.getByRole('heading', { level: 2 })).toHaveText('設定');
  await page.getByRole('combobox').first().selectOption('zh-CN');
  await expect(page.getByRole('heading', { level: 2 })).toHaveText('设置');
  await expect(page.locator('header').getByRole('button', { name: /Steam/ })).toBeVisible();
  await shoot(page, 'settings-general-zh-CN.png', false);
  await page.getByRole('combobox').first().selectOption('auto');
  await expect(page.getByRole('heading', { level: 2 })).toHaveText('Settings');
  await expect(page.locator('header').getByRole('button', { name: /Steam/ })).toHaveCount(0);
  expect(await page.evaluate(() => localStorage.getItem('vorn-language'))).toBe('auto');
});

test('a choice in the settings reaches the servers tab: the interval and the Steam client', async ({ page }) => {
  await openSettings(page, { language: 'zh-CN' });
  await page.getByRole('combobox').nth(1).selectOption('120');
  expect(await page.evaluate(() => localStorage.getItem('autoRefreshInterval'))).toBe('120');
  await page.getByRole('button', { name: /蒸汽平台|Steam China|Steam 中国/ }).click();
  await expect(page.locator('header').getByRole('button', { name: /蒸汽平台|Steam China|Steam 中国/ })).toBeVisible();
  await page.getByRole('tab').first().click();
  await expect(page.getByRole('timer').first()).toHaveText(/^1[01]\ds$/);
});

test('the API address is saved as typed, and the list then comes from it', async ({ page }) => {
  await openSettings(page);
  const field = page.getByRole('textbox', { name: 'API Server Address' });
  await expect(field).toHaveValue(site.url);
  await field.fill(' localhost:8080 ');
  await page.getByRole('button', { name: 'Save Settings' }).click();
  await expect(page.getByRole('button', { name: '✓ Saved' })).toBeVisible();
  await expect(page.getByRole('alert')).toHaveCount(0);
  expect(await page.evaluate(() => localStorage.getItem('apiBaseUrl'))).toBe(' localhost:8080 ');

  other.control.reset();
  await field.fill(other.url);
  await page.getByRole('button', { name: 'Save Settings' }).click();
  await expect(page.getByRole('button', { name: '✓ Saved' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Save Settings' })).toBeVisible({ timeout: scaled(4000) });
  expect(await page.evaluate(() => localStorage.getItem('apiBaseUrl'))).toBe(other.url);
  await expect
    .poll(() => other.control.requests().some((r) => r.path.startsWith('/api/servers?region=all&page=1')))
    .toBe(true);
  await page.getByRole('tab').first().click();
  await expect(page.getByTestId('server-card')).toHaveCount(4);
});

test('clearing all data in a plain browser empties the storage and keeps the page running', async ({ page }) => {
  await openSettings(page, { extra: { tamel_api_token: 'sample-token', 'tamel-dismissed-update-version': '1.9.0' } });
  const logged = page.waitForEvent('console', {
    predicate: (m) => m.text().startsWith('Failed to clear data and restart:'),
  });
  await page.getByRole('button', { name: 'Clear Data' }).click();
  const dialog = page.getByRole('dialog', { name: 'Confirm Clear Data' });
  await expect(dialog).toBeVisible();
  await shoot(page, 'settings-clear-dialog-light.png', false);
  await page.mouse.click(10, 10);
  await expect(dialog).toBeVisible();
  await dialog.getByRole('button', { name: 'Clear and Restart' }).click();
  await logged;
  await expect(dialog).toHaveCount(0);
  const left = await page.evaluate(() => ({
    token: localStorage.getItem('tamel_api_token'),
    skipped: localStorage.getItem('tamel-dismissed-update-version'),
    session: sessionStorage.length,
  }));
  expect(left).toEqual({ token: null, skipped: null, session: 0 });
  await expect(page.getByRole('heading', { name: 'Settings', level: 2 })).toBeVisible();
});

test('walking up the settings with Shift+Tab, every control that takes the focus shows below the header', async ({
  page,
}) => {
  await openSettings(page);
  await page.setViewportSize({ width: 1360, height: 800 });
  await expect(page.getByRole('button', { name: 'Clear Data' })).toBeVisible();
  await focusLast(page, 'main');
  const { reached, hidden } = await walkFocus(page, 'Shift+Tab', 'main');
  expect(hidden).toEqual([]);
  expect(reached).toBeGreaterThan(10);
});
