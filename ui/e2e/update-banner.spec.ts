// The update dialog in Chromium against the sample update host: the automatic check 1.5 s after
// start, a skipped version, a mandatory update, and the settings page's manual check. Outside the
// desktop program the shell's HTTP service is missing, so the check takes the page's own fetch.
import { expect, test, type Page } from '@playwright/test';
import { SERVER_LIFETIME_MS, scaled } from '../test-timeouts';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { downloadFile, startSampleUpdate, type SampleUpdate } from '../../tools/sample-update/server.mjs';
import { startSampleSite, type SampleSite } from '../../tools/sample-site/site.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shotDir = path.resolve(here, '../test-results/update');
let host: SampleUpdate;
let site: SampleSite;

test.describe.configure({ mode: 'serial' });

test.beforeAll(async () => {
  host = await startSampleUpdate({ lifetimeMs: SERVER_LIFETIME_MS });
  site = await startSampleSite({ count: 12, lifetimeMs: SERVER_LIFETIME_MS });
  await mkdir(shotDir, { recursive: true });
});

// A handler still forwarding to a loopback server when the test ends fails on the closed page.
test.afterEach(async ({ page }) => {
  await page.unrouteAll({ behavior: 'ignoreErrors' });
});

test.afterAll(async () => {
  await host?.close();
  await site?.close();
});

test.beforeEach(() => {
  host.control.reset();
});

/**
 * Whatever update host the build names, its manifest comes from the sample host; the headers the
 * page sent are kept for the test to read.
 */
async function routeManifest(page: Page) {
  const sent: Record<string, string>[] = [];
  await page.route('**/tamel-server-clients/update.json', async (route) => {
    const request = route.request();
    if (request.method() === 'GET') sent.push(request.headers());
    const response = await route.fetch({ url: host.manifestUrl });
    await route.fulfill({ response });
  });
  return sent;
}

async function openPage(page: Page, { dark = false, language = 'en' } = {}) {
  await page.addInitScript(
    ([url, isDark, lang]) => {
      localStorage.setItem('apiBaseUrl', url as string);
      localStorage.setItem('vorn-language', lang as string);
      localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: isDark }));
    },
    [site.url, dark, language] as const,
  );
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto('/');
}

async function shoot(page: Page, name: string) {
  await page.addStyleTag({
    content: '*, *::before, *::after { transition: none !important; animation: none !important; }',
  });
  await page.screenshot({ path: path.join(shotDir, name) });
}

const dialog = (page: Page) => page.getByRole('dialog', { name: 'Update Available' });

for (const dark of [false, true]) {
  test(`a newer version opens the dialog 1.5 s after start, ${dark ? 'dark' : 'light'}`, async ({ page }) => {
    const sent = await routeManifest(page);
    const started = Date.now();
    await openPage(page, { dark });
    await expect(dialog(page)).toBeVisible({ timeout: scaled(6000) });
    expect(Date.now() - started).toBeGreaterThanOrEqual(1400);
    await expect(dialog(page).getByText('v1.8.0')).toBeVisible();
    await expect(dialog(page).getByTestId('update-latest')).toHaveText('v1.9.0');
    await expect(dialog(page).getByText('Release Date: 2025-06-01')).toBeVisible();
    await expect(dialog(page).getByTestId('update-changelog')).toHaveText(/Live queries answer faster\n• The monitor/);
    expect(sent).toHaveLength(1);
    expect(sent[0]['x-client-version']).toBe('1.8.0');
    expect(sent[0]['cache-control']).toBe('no-cache');
    // The page's fetch cannot set the agent; the browser's own stays.
    expect(sent[0]['user-agent']).not.toMatch(/^Tamel-Desktop-HTTP/);
    await shoot(page, `update-dialog-${dark ? 'dark' : 'light'}.png`);
  });
}

test('"Later" skips the version at the next start; a manual check shows it; a newer one shows again', async ({
  page,
}) => {
  const sent = await routeManifest(page);
  await openPage(page);
  await dialog(page).getByRole('button', { name: 'Later' }).click();
  await expect(dialog(page)).toHaveCount(0);
  expect(await page.evaluate(() => localStorage.getItem('tamel-dismissed-update-version'))).toBe('1.9.0');

  await page.reload();
  await expect.poll(() => sent.length, { timeout: scaled(6000) }).toBe(2);
  await page.waitForTimeout(500);
  await expect(dialog(page)).toHaveCount(0);

  await page.getByRole('tab', { name: 'Settings' }).click();
  await page.getByRole('button', { name: 'Check for Updates' }).click();
  await expect(dialog(page)).toBeVisible();
  await dialog(page).getByRole('button', { name: 'Cancel' }).click();
  expect(await page.evaluate(() => localStorage.getItem('tamel-dismissed-update-version'))).toBe('1.9.0');

  host.control.set({ version: '1.9.1' });
  await page.reload();
  await expect(dialog(page)).toBeVisible({ timeout: scaled(6000) });
  await expect(dialog(page).getByTestId('update-latest')).toHaveText('v1.9.1');
});

test('a mandatory update offers only the download and stays after the link opens', async ({ page, context }) => {
  await routeManifest(page);
  host.control.set({ mode: 'mandatory' });
  await context.route(`${host.url}/downloads/**`, (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<title>Download</title>Download page' }),
  );
  await openPage(page, { dark: true });
  await expect(dialog(page)).toBeVisible({ timeout: scaled(6000) });
  await expect(dialog(page).getByRole('button', { name: 'Cancel' })).toHaveCount(0);
  await expect(dialog(page).getByRole('button', { name: 'Later' })).toHaveCount(0);
  await expect(
    dialog(page).getByText('⚠️ This update is required. Please update to continue using the application.'),
  ).toBeVisible();
  await shoot(page, 'update-mandatory-dark.png');

  // Outside the program there is no opener service: the link opens in a window of its own.
  const popup = page.waitForEvent('popup');
  await dialog(page).getByRole('button', { name: 'Download Now' }).click();
  const opened = await popup;
  expect(opened.url()).toBe(`${host.url}/downloads/${downloadFile('1.9.0')}`);
  expect(await opened.evaluate(() => window.opener)).toBeNull();
  // The busy time ends and the mandatory dialog stays.
  await expect(dialog(page).getByRole('button', { name: 'Download Now' })).toBeEnabled();
  await expect(dialog(page)).toBeVisible();
  // Clicks beside the box change nothing.
  await page.mouse.click(20, 20);
  await expect(dialog(page)).toBeVisible();
});

test('a manifest without a download link says so in the dialog', async ({ page }) => {
  await routeManifest(page);
  host.control.set({ mode: 'no-download' });
  await openPage(page);
  await dialog(page).getByRole('button', { name: 'Download Now' }).click();
  await expect(dialog(page).getByRole('alert')).toHaveText('Download URL not available');
});

test('the settings page tells an up-to-date, a failed and a slow check apart', async ({ page }) => {
  await routeManifest(page);
  host.control.set({ mode: 'same' });
  await openPage(page);
  await page.getByRole('tab', { name: 'Settings' }).click();
  const button = page.getByRole('button', { name: /^(Check for Updates|Checking\.\.\.)$/ });

  await button.click();
  await expect(page.getByRole('status')).toHaveText('✓ You are using the latest version');
  await expect(page.getByRole('status')).toHaveCount(0, { timeout: scaled(5000) });

  host.control.set({ mode: 'bad-json' });
  await button.click();
  await expect(page.getByRole('status')).toHaveText('✗ Update check failed');

  host.control.set({ mode: 'status', status: 404 });
  await expect(page.getByRole('status')).toHaveCount(0);
  await button.click();
  await expect(page.getByRole('status')).toHaveText('✗ Update check failed');

  host.control.set({ mode: 'same', delayMs: 1500 });
  await expect(page.getByRole('status')).toHaveCount(0);
  await button.click();
  await expect(button).toHaveText('Checking...');
  await expect(button).toBeDisabled();
  await expect(page.getByRole('status')).toHaveText('✓ You are using the latest version', { timeout: scaled(5000) });
  await expect(button).toHaveText('Check for Updates');
  await expect(dialog(page)).toHaveCount(0);
});

test('an update host that cannot be reached leaves the page quiet', async ({ page }) => {
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.route('**/tamel-server-clients/update.json', (route) => route.abort('connectionrefused'));
  const warned = page.waitForEvent('console', {
    predicate: (m) => m.text().startsWith('[Update] Auto check failed:'),
    timeout: scaled(6000),
  });
  await openPage(page);
  await warned;
  await expect(dialog(page)).toHaveCount(0);
  expect(errors).toEqual([]);
});
