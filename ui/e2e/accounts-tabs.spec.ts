// The account tabs in Chromium against the sample site and forum: cloud favourites signed in,
// the site sign-in, the forum login dialog and user menu, the forum and check-in tabs, each
// photographed in light and dark.
import { expect, test } from '@playwright/test';
import { mkdir } from 'node:fs/promises';
import { startSampleSite, type SampleSite } from '../../tools/sample-site/site.mjs';
import { SAMPLE_ACCOUNT, startSampleForumApi, type SampleForumApi } from '../../tools/sample-forum-api/forum-api.mjs';
import { desktopCalls, openStage, routeForum, shoot, shotDir } from './accounts-stage';
import { SERVER_LIFETIME_MS } from '../test-timeouts';
import { expectMoveButtonsPlaced } from './move-buttons';

let site: SampleSite;
let forum: SampleForumApi;

test.describe.configure({ mode: 'serial' });

test.beforeAll(async () => {
  site = await startSampleSite({ count: 60, favorites: 30, seed: 11, lifetimeMs: SERVER_LIFETIME_MS });
  forum = await startSampleForumApi({ lifetimeMs: SERVER_LIFETIME_MS });
  await mkdir(shotDir, { recursive: true });
});

// A handler still forwarding to a loopback server when the test ends fails on the closed page.
test.afterEach(async ({ page }) => {
  await page.unrouteAll({ behavior: 'ignoreErrors' });
});

test.afterAll(async () => {
  await site?.close();
  await forum?.close();
});

test.beforeEach(() => {
  site.control.configure({ favorites: 30 });
  site.control.reset();
  forum.control.reset();
});

const cards = (page: import('@playwright/test').Page) => page.getByTestId('server-card');

test('the favourites tab signed in lists, searches and reorders the account', async ({ page }) => {
  await openStage(page, { siteUrl: site.url, token: 'sample-token' });
  await page.getByRole('tab', { name: /Favorites/ }).click();
  await expect(cards(page)).toHaveCount(12);
  await expect(page.getByTestId('favorites-summary')).toHaveText('Welcome, sample_user1 · 30 Favorites');
  await page.getByRole('button', { name: '3', exact: true }).click();
  await expect(cards(page)).toHaveCount(6);
  await page.getByRole('searchbox').fill('#1');
  await expect(page.getByText(/^Favorites: \d+ \/ 30$/)).toBeVisible();
  await page.getByRole('button', { name: 'Cancel' }).click();
  await expect(cards(page)).toHaveCount(12);

  const first = await cards(page).nth(0).locator('h3').textContent();
  await cards(page).nth(0).hover();
  await page.getByRole('button', { name: 'Move down' }).first().click();
  await expect(cards(page).nth(1).locator('h3')).toHaveText(first!);
  await expect.poll(() => site.control.requests().filter((r) => r.path === '/api/favorites/sort-order').length).toBe(1);
  expect(await page.locator('body').innerText()).not.toMatch(/undefined|NaN|\[object/);
  expect(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth)).toBe(true);
});

for (const dark of [false, true]) {
  const mode = dark ? 'dark' : 'light';
  for (const viewMode of ['card', 'list'] as const) {
    test(`favourites look right as ${viewMode}s, ${mode}`, async ({ page }) => {
      await openStage(page, { siteUrl: site.url, token: 'sample-token', dark, viewMode });
      await page.getByRole('tab', { name: /Favorites/ }).click();
      await expect(page.getByTestId(viewMode === 'card' ? 'server-card' : 'server-row')).toHaveCount(12);
      await page.waitForLoadState('networkidle');
      await shoot(page, `favorites-${viewMode}-${mode}.png`);
    });
  }

  test(`sign-in panel and add dialog look right, ${mode}`, async ({ page }) => {
    await openStage(page, { siteUrl: site.url, dark });
    await page.getByRole('tab', { name: /Favorites/ }).click();
    await expect(page.getByTestId('site-login-panel')).toBeVisible();
    await shoot(page, `signin-panel-${mode}.png`);
  });

  test(`add dialog looks right, ${mode}`, async ({ page }) => {
    await openStage(page, { siteUrl: site.url, token: 'sample-token', dark });
    await page.getByRole('tab', { name: /Favorites/ }).click();
    await expect(cards(page)).toHaveCount(12);
    await page.getByRole('button', { name: 'Add Favorite Server' }).click();
    await page.getByPlaceholder('192.168.1.1:27015').fill('127.0.0.1:27999');
    await shoot(page, `add-dialog-${mode}.png`);
  });
}

test("outside the program a login button opens the site's sign-in page in the page itself", async ({ page }) => {
  await openStage(page, { siteUrl: site.url });
  await page.getByRole('tab', { name: /Favorites/ }).click();
  await page.getByRole('button', { name: 'Login with Discord' }).click();
  await expect(page).toHaveURL(`${site.url}/auth/discord/login?desktop=1`);
  await expect(page.getByRole('heading', { name: /sign in with discord/ })).toBeVisible();
});

test("inside the program the sign-in window's token event signs the account in", async ({ page }) => {
  await openStage(page, { siteUrl: site.url, desktop: true });
  await page.getByRole('tab', { name: /Favorites/ }).click();
  // The monitor page listens for the same event the whole run.
  await expect.poll(async () => (await desktopCalls(page, 'plugin:event|listen')).length).toBeGreaterThanOrEqual(2);
  await page.getByRole('button', { name: 'Login with Steam' }).click();
  await expect(page.locator('[data-provider="steam"]')).toHaveText('...');
  expect(await desktopCalls(page, 'open_steam_login')).toEqual([
    { loginUrl: `${site.url}/auth/steam/login?desktop=1` },
  ]);
  const payload = JSON.stringify({
    token: 'sample-token',
    user: { avatar_url: '', id: 1, provider: 'steam', username: 'sample_user1' },
  });
  await page.evaluate((text) => window.__VORN_IPC__!.emitEvent!('login-token-ready', JSON.stringify(text)), payload);
  await expect(cards(page)).toHaveCount(12);
  expect(await page.evaluate(() => localStorage.getItem('tamel_api_token'))).toBe('sample-token');
});

test('the user menu logs in through the dialog, cuts a long name and logs out', async ({ page }) => {
  const long = 'a_forum_user_with_a_very_long_name';
  forum.control.setAccounts([{ ...SAMPLE_ACCOUNT, username: long }]);
  await routeForum(page, forum);
  await openStage(page, { siteUrl: site.url });
  await page.getByRole('button', { name: '登录', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: '用户登录' });
  await dialog.getByPlaceholder('输入您的 SteamID64').fill(SAMPLE_ACCOUNT.steamid64);
  await dialog.getByPlaceholder('输入您的安全码').fill('wrong');
  await dialog.getByRole('button', { name: '登录', exact: true }).click();
  await expect(dialog.getByRole('alert')).toHaveText('SteamID64 或安全码错误');
  await dialog.getByPlaceholder('输入您的安全码').fill('sample-code');
  await dialog.getByRole('button', { name: '登录', exact: true }).click();
  await expect(dialog).toBeHidden();
  const badge = page.getByTestId('forum-user');
  await expect(badge).toContainText('a_forum_user');
  const nameBox = await badge.locator('span').boundingBox();
  expect(nameBox!.width).toBeLessThanOrEqual(100);
  // At the window's minimum size, with the Steam switch beside it, the menu stays in the header's row.
  await page.evaluate(() => localStorage.setItem('vorn-language', 'zh-CN'));
  await page.setViewportSize({ width: 900, height: 600 });
  await page.reload();
  await page.getByRole('button', { name: '登录', exact: true }).click();
  await dialog.getByPlaceholder('输入您的 SteamID64').fill(SAMPLE_ACCOUNT.steamid64);
  await dialog.getByPlaceholder('输入您的安全码').fill('sample-code');
  await dialog.getByRole('button', { name: '登录', exact: true }).click();
  await page.screenshot({
    path: `${shotDir}/user-menu-minimum-zh-CN.png`,
    clip: { x: 0, y: 0, width: 900, height: 64 },
  });
  const header = await page.getByRole('banner').boundingBox();
  const tabs = await page.getByRole('tablist').boundingBox();
  const menu = await page.getByTestId('forum-user').boundingBox();
  const logout = await page.getByRole('button', { name: '注销' }).boundingBox();
  expect(menu!.x).toBeGreaterThanOrEqual(tabs!.x + tabs!.width);
  expect(logout!.x + logout!.width).toBeLessThanOrEqual(header!.x + header!.width);
  expect(menu!.y + menu!.height).toBeLessThanOrEqual(header!.y + header!.height);
  await page.getByRole('button', { name: '注销' }).click();
  await expect(page.getByRole('button', { name: '登录', exact: true })).toBeVisible();
  forum.control.setAccounts([SAMPLE_ACCOUNT]);
});

for (const dark of [false, true]) {
  const mode = dark ? 'dark' : 'light';
  test(`login dialog and user menu look right, ${mode}`, async ({ page }) => {
    await routeForum(page, forum);
    await openStage(page, { siteUrl: site.url, dark });
    await page.getByRole('button', { name: '登录', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: '用户登录' });
    await dialog.getByPlaceholder('输入您的 SteamID64').fill(SAMPLE_ACCOUNT.steamid64);
    await dialog.getByPlaceholder('输入您的安全码').fill('wrong');
    await dialog.getByRole('button', { name: '登录', exact: true }).click();
    await expect(dialog.getByRole('alert')).toBeVisible();
    await shoot(page, `login-dialog-${mode}.png`);
    await dialog.getByPlaceholder('输入您的安全码').fill('sample-code');
    await dialog.getByRole('button', { name: '登录', exact: true }).click();
    await expect(page.getByTestId('forum-user')).toBeVisible();
    await page.screenshot({ path: `${shotDir}/user-menu-${mode}.png`, clip: { x: 0, y: 0, width: 1280, height: 64 } });
  });

  test(`forum and check-in tabs look right, ${mode}`, async ({ page }) => {
    await routeForum(page, forum);
    await openStage(page, { siteUrl: site.url, dark, desktop: true });
    await page.getByRole('tab', { name: /Forum/ }).click();
    const dialog = page.getByRole('dialog', { name: '用户登录' });
    await expect(dialog).toBeVisible();
    await shoot(page, `forum-waiting-${mode}.png`);
    await dialog.getByPlaceholder('输入您的 SteamID64').fill(SAMPLE_ACCOUNT.steamid64);
    await dialog.getByPlaceholder('输入您的安全码').fill('sample-code');
    await dialog.getByRole('button', { name: '登录', exact: true }).click();
    await expect(page.getByText('Forum Opened')).toBeVisible();
    expect(await desktopCalls(page, 'open_forum_with_login')).toEqual([{ uid: '1001', auth: 'sample-auth' }]);
    await shoot(page, `forum-opened-${mode}.png`);

    await page.getByRole('tab', { name: /Check-in/ }).click();
    await page.getByRole('button', { name: /Check In Now/ }).click();
    await expect(page.getByTestId('checkin-result')).toHaveText('签到成功，获得 10 积分');
    await shoot(page, `checkin-done-${mode}.png`);
  });
}

test('outside the program the forum tab says so, and the check-in posts through the page', async ({ page }) => {
  await routeForum(page, forum);
  await openStage(page, { siteUrl: site.url });
  await page.getByRole('tab', { name: /Forum/ }).click();
  const dialog = page.getByRole('dialog', { name: '用户登录' });
  await dialog.getByPlaceholder('输入您的 SteamID64').fill(SAMPLE_ACCOUNT.steamid64);
  await dialog.getByPlaceholder('输入您的安全码').fill('sample-code');
  await dialog.getByRole('button', { name: '登录', exact: true }).click();
  await expect(page.getByTestId('forum-error')).toHaveText(
    'Desktop environment not detected. Please run in desktop app.',
  );
  await shoot(page, 'forum-error-light.png');
  await page.getByRole('tab', { name: /Check-in/ }).click();
  await page.getByRole('button', { name: /Check In Now/ }).click();
  await expect(page.getByTestId('checkin-result')).toHaveText('签到成功，获得 10 积分');
  const posted = forum.control.requests().filter((r) => r.method === 'POST' && r.path.endsWith('tamel_sign'));
  expect(posted.map((r) => r.body)).toEqual(['uid=1001&auth=sample-auth']);
});

for (const size of [
  { width: 1280, height: 800 },
  { width: 900, height: 600 },
]) {
  for (const viewMode of ['card', 'list'] as const) {
    test(`the move buttons of a hovered favourite ${viewMode} cover neither its edge nor its status at ${size.width}×${size.height}`, async ({
      page,
    }) => {
      await openStage(page, { siteUrl: site.url, token: 'sample-token', viewMode });
      await page.setViewportSize(size);
      await page.getByRole('tab', { name: /Favorites/ }).click();
      const view = page.getByTestId(viewMode === 'card' ? 'server-card' : 'server-row').nth(1);
      await expectMoveButtonsPlaced(view, viewMode);
      await shoot(page, `favorites-move-buttons-${viewMode}-${size.width}.png`);
    });
  }
}
