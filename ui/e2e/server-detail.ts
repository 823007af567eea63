// Opening a server's detail view from its card, as a user does.
import type { Locator, Page } from '@playwright/test';

/** Clicks the card's title of the server with this name; the dialog named for it. */
export async function clickServerCard(page: Page, name: string): Promise<Locator> {
  await page
    .getByTestId('server-card')
    .filter({ has: page.getByRole('heading', { name, exact: true }) })
    .locator('h3')
    .click();
  return page.getByRole('dialog', { name });
}
