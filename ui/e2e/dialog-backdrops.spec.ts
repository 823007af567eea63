// Which dialogs blur the page behind them, in Chromium against the sample site: only the update
// notice, the clear-data question and the forum login do; every other dialog only darkens, and
// nothing inside it (or above the page) carries a backdrop filter of its own.
import { expect, test, type Locator, type Page } from '@playwright/test';
import { clickServerCard } from './server-detail';
import { openStage } from './accounts-stage';
import { routeManifestTo, useSampleHosts } from './sample-hosts';
import { scaled } from '../test-timeouts';

const hosts = useSampleHosts({ count: 40, favorites: 6, seed: 3 });

/** The backdrop filters of the dialog's backdrop and of everything in it, with no 'none' among them. */
async function filtersOf(dialog: Locator): Promise<string[]> {
  return dialog.evaluate((box) => {
    const backdrop = box.closest('[data-modal-backdrop]') ?? box;
    return [backdrop, ...backdrop.querySelectorAll('*')]
      .map((el) => getComputedStyle(el).backdropFilter)
      .filter((filter) => filter !== 'none');
  });
}

async function expectDarkensOnly(dialog: Locator) {
  await expect(dialog).toBeVisible();
  expect(await filtersOf(dialog)).toEqual([]);
}

async function expectBlurred(dialog: Locator) {
  await expect(dialog).toBeVisible();
  const filters = await filtersOf(dialog);
  expect(filters).toHaveLength(1);
  expect(filters[0]).toMatch(/^blur\(/);
}

/** A server with players and a map history, so every part of the detail view shows. */
async function openDetail(page: Page): Promise<Locator> {
  const answer = await (await fetch(`${hosts.site.url}/api/servers?region=all&page=1&per_page=20`)).json();
  const server = answer.servers.find((s: Record<string, unknown>) => Number(s.players) > 0 && s.ip && s.port);
  const name = String(server.name);
  const dialog = await clickServerCard(page, name);
  await expect(dialog.getByText('● 当前')).toBeVisible();
  return dialog;
}

test('the detail view and the dialogs over it only darken', async ({ page }) => {
  await openStage(page, { siteUrl: hosts.site.url });
  const detail = await openDetail(page);
  await expectDarkensOnly(detail);

  await detail.getByText('● 当前').click();
  const session = page.getByRole('dialog').filter({ hasText: 'Runtime' });
  await expectDarkensOnly(session);
  await session.getByRole('button', { name: 'Cancel' }).click();
  await expect(session).toHaveCount(0);

  await detail.getByRole('button', { name: 'Auto-Join' }).click();
  const watch = page.getByRole('dialog', { name: /Auto-Join Server/ });
  await expectDarkensOnly(watch);
});

test('the removal confirmation over a cloud favourite and the add-favourite dialog only darken', async ({ page }) => {
  await openStage(page, { siteUrl: hosts.site.url, token: 'sample-token' });
  await page.getByRole('tab', { name: /Favorites/ }).click();
  await page.getByTestId('server-card').first().locator('h3').click();
  const detail = page.getByRole('dialog').first();
  await expectDarkensOnly(detail);
  await detail.getByRole('button', { name: 'Remove from favorites' }).first().click();
  const confirm = page.getByRole('dialog', { name: 'Remove Favorite?' });
  await expectDarkensOnly(confirm);
  await confirm.getByRole('button', { name: 'Cancel' }).click();
  await detail.getByRole('button', { name: 'Cancel' }).first().click();
  await expect(detail).toHaveCount(0);

  await page.getByRole('button', { name: 'Add Favorite Server' }).first().click();
  await expectDarkensOnly(page.getByRole('dialog', { name: 'Add Favorite Server' }));
});

test('the add-server dialogs and the rule editor only darken', async ({ page }) => {
  await openStage(page, { siteUrl: hosts.site.url });
  await expect(page.getByTestId('server-card').first()).toBeVisible();
  await page.getByRole('button', { name: 'Add Server' }).first().click();
  const website = page.getByRole('dialog', { name: 'Add Server' });
  await expectDarkensOnly(website);
  // The head's close button carries the same name as the cancel button below.
  await website.getByRole('button', { name: 'Cancel' }).last().click();
  await expect(website).toHaveCount(0);

  await page.getByRole('button', { name: /^本地收藏/ }).click();
  await page.getByRole('button', { name: 'Add Server' }).first().click();
  const local = page.getByRole('dialog', { name: 'Add Server' });
  await expect(local.getByRole('textbox')).toBeVisible();
  await expectDarkensOnly(local);
  await local.getByRole('button', { name: 'Cancel' }).last().click();

  await page.getByRole('tab', { name: /Monitor/ }).click();
  await page.getByRole('button', { name: 'Add Rule' }).click();
  await expectDarkensOnly(page.getByRole('dialog', { name: 'New Rule' }));
});

test('the clear-data question, the forum login and the update notice blur the page', async ({ page }) => {
  await routeManifestTo(page, hosts.host);
  await openStage(page, { siteUrl: hosts.site.url });
  const update = page.getByRole('dialog', { name: 'Update Available' });
  await expect(update).toBeVisible({ timeout: scaled(6000) });
  await expectBlurred(update);
  await update.getByRole('button', { name: 'Later' }).click();

  await page.getByRole('button', { name: '登录', exact: true }).click();
  const login = page.getByRole('dialog', { name: '用户登录' });
  await expectBlurred(login);
  await login.getByRole('button').first().click();
  await expect(login).toHaveCount(0);

  await page.getByRole('tab', { name: /Settings/ }).click();
  await page.getByRole('button', { name: 'Clear Data' }).click();
  await expectBlurred(page.getByRole('dialog', { name: 'Confirm Clear Data' }));
});
