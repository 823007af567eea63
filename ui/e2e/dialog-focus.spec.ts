// The keyboard and the pointer meet only the dialog on top, in Chromium against the sample site
// and update host: Tab and Shift+Tab go round inside it, the header behind it takes no click,
// and the focus goes back where it came from when the dialog closes. The toasts stack above the
// monitor's floating start button instead of over it.
import { expect, test, type Locator, type Page } from '@playwright/test';
import { openStage } from './accounts-stage';
import { routeManifestTo, useSampleHosts } from './sample-hosts';
import { clickServerCard } from './server-detail';

const hosts = useSampleHosts({ count: 20, seed: 5 });

/** The manifest comes from the sample host; the version it names is already skipped, so only a manual check shows it. */
async function openWithUpdateHost(page: Page) {
  await routeManifestTo(page, hosts.host);
  await page.addInitScript(() => localStorage.setItem('tamel-dismissed-update-version', '1.9.0'));
  await openStage(page, { siteUrl: hosts.site.url });
  await page.setViewportSize({ width: 1360, height: 800 });
}

const focusInside = (dialog: Locator) => dialog.evaluate((box) => box.contains(document.activeElement));

/** What has the focus, in a few words. */
const focusedName = (page: Page) =>
  page.evaluate(() => {
    const el = document.activeElement;
    if (!el || el === document.body) return 'the page';
    return (el.getAttribute('aria-label') || el.textContent || el.tagName).trim().slice(0, 40);
  });

/**
 * Tab, then Shift+Tab, more often than the dialog has controls: every step stays inside it, and
 * both ways come round to a control seen before.
 */
async function expectTabCycle(page: Page, dialog: Locator) {
  const controls = await dialog
    .locator('button:not([disabled]), input:not([disabled]), select, textarea, a[href], [tabindex="0"]')
    .count();
  expect(controls).toBeGreaterThan(0);
  for (const key of ['Tab', 'Shift+Tab']) {
    const seen: string[] = [];
    for (let step = 0; step < controls + 2; step++) {
      await page.keyboard.press(key);
      if (!(await focusInside(dialog)))
        throw new Error(`${key} ${step + 1}× left the dialog for ${await focusedName(page)}`);
      seen.push(await dialog.evaluate(() => document.activeElement?.outerHTML ?? ''));
    }
    expect(new Set(seen).size).toBeLessThan(seen.length);
  }
}

/** The middle of the header's forum login button, which the dialog lies over. */
async function headerLoginPoint(page: Page) {
  const box = (await page.getByRole('button', { name: '登录', exact: true }).boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

const forumLogin = (page: Page) => page.getByRole('dialog', { name: '用户登录' });

for (const { title, opener, closer, name } of [
  {
    name: 'the update dialog keeps the keyboard and the pointer, and gives the focus back to its button',
    opener: 'Check for Updates',
    title: 'Update Available',
    closer: 'Later',
  },
  {
    name: '"Confirm Clear Data" keeps the keyboard and the pointer: no second dialog opens over it',
    opener: 'Clear Data',
    title: 'Confirm Clear Data',
    closer: 'Cancel',
  },
]) {
  test(name, async ({ page }) => {
    await openWithUpdateHost(page);
    const login = await headerLoginPoint(page);
    await page.getByRole('tab', { name: /Settings/ }).click();
    const button = page.getByRole('button', { name: opener, exact: true });
    await button.focus();
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog', { name: title });
    await expect(dialog).toBeVisible();
    expect(await focusInside(dialog)).toBe(true);

    await expectTabCycle(page, dialog);
    await page.mouse.click(login.x, login.y);
    await expect(dialog).toBeVisible();
    await expect(forumLogin(page)).toHaveCount(0);
    await expect(page.getByRole('dialog')).toHaveCount(1);

    await dialog.getByRole('button', { name: closer }).focus();
    await page.keyboard.press('Enter');
    await expect(dialog).toHaveCount(0);
    await expect(button).toBeFocused();
  });
}

test('the detail view and the dialog over it each keep the keyboard; the focus comes back to the button that opened it', async ({
  page,
}) => {
  // Three Tab cycles through the detail view's many controls: a minute on two cores.
  test.slow();
  await openWithUpdateHost(page);
  const login = await headerLoginPoint(page);
  const name = (await page.getByTestId('server-card').first().locator('h3').textContent())!;
  const detail = await clickServerCard(page, name);
  await expect(detail).toBeVisible();
  expect(await focusInside(detail)).toBe(true);
  await expectTabCycle(page, detail);

  const autoJoin = detail.getByRole('button', { name: 'Auto-Join' });
  await autoJoin.focus();
  await page.keyboard.press('Enter');
  const watch = page.getByRole('dialog', { name: /Auto-Join Server/ });
  await expect(watch).toBeVisible();
  expect(await focusInside(watch)).toBe(true);
  await expectTabCycle(page, watch);
  await watch.getByRole('button', { name: 'Cancel' }).last().focus();
  await page.keyboard.press('Enter');
  await expect(watch).toHaveCount(0);
  await expect(autoJoin).toBeFocused();
  await expectTabCycle(page, detail);

  // A click beside the detail view closes it, as its own rule says, and reaches nothing behind.
  await page.mouse.click(login.x, login.y);
  await expect(detail).toHaveCount(0);
  await expect(forumLogin(page)).toHaveCount(0);
});

/** The box around every toast on screen. */
const toastStack = (page: Page) =>
  page.evaluate(() => {
    const boxes = [...document.querySelectorAll('[role="status"]')]
      .filter((el) => el.textContent?.includes('Test Notification'))
      .map((el) => el.getBoundingClientRect());
    return {
      left: Math.min(...boxes.map((b) => b.left)),
      right: Math.max(...boxes.map((b) => b.right)),
      top: Math.min(...boxes.map((b) => b.top)),
      bottom: Math.max(...boxes.map((b) => b.bottom)),
    };
  });

test('a toast on the monitor tab stacks above the floating start button, and goes back to the corner on another tab', async ({
  page,
}) => {
  await page.addInitScript(() => {
    localStorage.setItem('tamel_monitor_notify', JSON.stringify({ notifyDesktop: true }));
  });
  await openStage(page, { siteUrl: hosts.site.url });
  await page.setViewportSize({ width: 1360, height: 800 });
  await page.getByRole('tab', { name: /Monitor/ }).click();
  const button = page.getByTestId('monitor-floating-toggle');
  await expect(button).toBeVisible();

  // The desktop channel's test raises the same toast, for 8 s, as an alert does.
  await page.getByRole('button', { name: 'Test', exact: true }).click();
  await expect(page.getByRole('status').filter({ hasText: 'Test Notification' })).toBeVisible();

  const shown = (await button.boundingBox())!;
  const stack = await toastStack(page);
  const overlaps =
    stack.left < shown.x + shown.width &&
    stack.right > shown.x &&
    stack.top < shown.y + shown.height &&
    stack.bottom > shown.y;
  expect(overlaps).toBe(false);
  expect(stack.bottom).toBeLessThanOrEqual(shown.y);

  // Where no floating button shows, the toasts sit 16 px from the bottom again.
  await page.getByRole('tab', { name: /Settings/ }).click();
  await expect.poll(async () => Math.round(800 - (await toastStack(page)).bottom)).toBe(16);
});
