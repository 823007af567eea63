// The monitor tab in Chromium. A stand-in for the desktop program's bridge answers live queries
// from a table and sends the HTTP service's requests with the page's own fetch, to the sample
// site and the sample webhook on loopback. Photographed in light and dark.
import { expect, test, type Page } from '@playwright/test';
import { SERVER_LIFETIME_MS, scaled } from '../test-timeouts';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { scrollDocument, walkFocus } from './document-scroll';
import { shooterFor } from './screenshots';
import { startSampleSite, type SampleSite } from '../../tools/sample-site/site.mjs';
import { startSampleWebhook, type SampleWebhook } from '../../tools/sample-webhook/webhook.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shotDir = process.env.MONITOR_SHOT_DIR ?? path.resolve(here, '../test-results/monitor');
let site: SampleSite;
let hook: SampleWebhook;

test.describe.configure({ mode: 'serial' });

test.beforeAll(async () => {
  site = await startSampleSite({ count: 30, seed: 11, lifetimeMs: SERVER_LIFETIME_MS });
  hook = await startSampleWebhook({ lifetimeMs: SERVER_LIFETIME_MS });
  await mkdir(shotDir, { recursive: true });
});

test.afterAll(async () => {
  await site?.close();
  await hook?.close();
});

const A = '127.0.0.1:27015';
const B = '127.0.0.1:27016';
const C = '127.0.0.1:27017';

const LIVE: Record<string, { name: string; map: string; players: number; max: number }> = {
  [A]: { name: '[ZE] Zombie Escape #1 | 128 tick', map: 'ze_atix_panic', players: 41, max: 64 },
  [B]: { name: 'Dust Only — 24/7 de_dust2', map: 'de_dust2', players: 18, max: 20 },
  [C]: { name: '<b>Mirage</b> & friends', map: 'de_mirage', players: 7, max: 10 },
};

function storedRule(
  id: string,
  name: string,
  servers: string[],
  patterns: string[],
  extra: Record<string, unknown> = {},
) {
  return {
    id,
    name,
    enabled: true,
    serverMode: 'selected',
    selectedServers: servers,
    mapPatterns: patterns,
    minPlayers: 0,
    notifyDesktop: true,
    notifyDiscord: false,
    discordWebhookUrl: '',
    notifyServerChan: false,
    serverChanKey: '',
    cooldownSeconds: 60,
    requiredMatches: 1,
    autoJoin: false,
    createdAt: '2024-05-01T10:00:00.000Z',
    ...extra,
  };
}

interface Setup {
  dark?: boolean;
  bridge?: boolean;
  rules?: unknown[];
  enabled?: boolean;
  token?: string | null;
  notify?: Record<string, unknown>;
  language?: string;
}

async function openMonitor(page: Page, setup: Setup = {}) {
  const {
    dark = false,
    bridge = true,
    rules = [],
    enabled = false,
    token = null,
    notify = {},
    language = 'en',
  } = setup;
  await page.addInitScript(
    ([url, isDark, stored, on, bearer, live, settings, lang]) => {
      localStorage.setItem('apiBaseUrl', url as string);
      localStorage.setItem('vorn-language', lang as string);
      localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: isDark }));
      localStorage.setItem('tamel_monitor_rules', JSON.stringify(stored));
      localStorage.setItem('tamel_monitor_enabled', on ? 'true' : 'false');
      localStorage.setItem('tamel_monitor_notify', JSON.stringify(settings));
      if (bearer) localStorage.setItem('tamel_api_token', bearer as string);
      Object.defineProperty(window, '__monitorLive', { value: live });
    },
    [site.url, dark, rules, enabled, token, LIVE, notify, language] as const,
  );
  if (bridge) await page.addInitScript(installStandInBridge);
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.goto('/');
  // The third tab, whatever its label in the language.
  await page.getByRole('tab').nth(2).click();
  await expect(page.getByTestId('monitor-page')).toBeVisible();
  if (language === 'en') await expect(page.getByRole('heading', { name: 'Map Monitor' })).toBeVisible();
}

/** Runs in the page before its scripts: the desktop program's bridge, as far as the monitor uses it. */
function installStandInBridge() {
  const calls: Array<{ cmd: string; args: Record<string, unknown> }> = [];
  const live = (
    window as unknown as { __monitorLive: Record<string, { name: string; map: string; players: number; max: number }> }
  ).__monitorLive;
  const toBase64 = (bytes: Uint8Array) => btoa(String.fromCharCode(...bytes));
  const fromBase64 = (text: string) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  async function shellFetch(args: Record<string, unknown>) {
    const headers = (args.headers as [string, string][]) ?? [];
    const answer = await fetch(String(args.url), {
      method: String(args.method),
      headers,
      body: typeof args.body === 'string' ? fromBase64(args.body) : undefined,
    });
    return {
      status: answer.status,
      statusText: answer.statusText,
      headers: [...answer.headers.entries()],
      url: answer.url,
      body: toBase64(new Uint8Array(await answer.arrayBuffer())),
    };
  }
  function query(args: Record<string, unknown>) {
    const key = `${args.ip}:${args.port}`;
    const server = live[key];
    const base = {
      ip: args.ip,
      port: args.port,
      game: 'Counter-Strike 2',
      bots: 0,
      server_type: 'd',
      environment: 'l',
      password: false,
      vac: true,
      version: '1.0',
    };
    if (!server)
      return {
        ...base,
        success: false,
        error: 'timed out',
        name: '',
        map_name: '',
        players: 0,
        max_players: 0,
        real_players: 0,
      };
    return {
      ...base,
      success: true,
      error: null,
      name: server.name,
      map_name: server.map,
      players: server.players,
      real_players: server.players,
      max_players: server.max,
    };
  }
  Object.defineProperty(window, '__VORN_IPC__', {
    value: Object.freeze({
      invoke: async (cmd: string, args: Record<string, unknown> = {}) => {
        calls.push({ cmd, args });
        switch (cmd) {
          case 'query_server_a2s':
            return query(args);
          case 'load_monitor_data':
            return '';
          case 'plugin:http|fetch':
            return shellFetch(args);
          case 'plugin:notification|is_permission_granted':
            return true;
          default:
            return null;
        }
      },
      emitEvent: (event: string, payloadJson: string) => {
        window.dispatchEvent(
          new CustomEvent('vorn-shell-event', { detail: { event, payload: JSON.parse(payloadJson) } }),
        );
      },
    }),
  });
  Object.defineProperty(window, '__bridgeCalls', { value: calls });
}

const bridgeCalls = (page: Page, cmd: string) =>
  page.evaluate(
    (name) =>
      (window as unknown as { __bridgeCalls: Array<{ cmd: string; args: Record<string, unknown> }> }).__bridgeCalls
        .filter((c) => c.cmd === name)
        .map((c) => c.args),
    cmd,
  );

const shoot = shooterFor(shotDir);

const seededRules = () => [
  storedRule('rule_1', 'ZE maps', [A, B], ['ze_*'], { minPlayers: 10, requiredMatches: 2, notifyDiscord: true }),
  storedRule('rule_2', 'Dust and Mirage', [B, C], ['*dust*', 'de_mirage'], { autoJoin: false, cooldownSeconds: 300 }),
  storedRule('rule_3', 'Night ZE', [A], ['ze_night*'], { enabled: false }),
];

for (const dark of [false, true]) {
  test(`renders rules, matches, control panel and monitored servers (${dark ? 'dark' : 'light'})`, async ({ page }) => {
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await openMonitor(page, {
      dark,
      rules: seededRules(),
      enabled: true,
      notify: { notifyDesktop: false, alertTitle: '{servername}: {mapname}' },
    });
    await expect(page.getByTestId('rule-card')).toHaveCount(3);
    await expect(page.getByTestId('matched-row')).toHaveCount(3);
    await expect(page.getByTestId('monitor-check-count')).toHaveText('1');
    await expect(page.getByTestId('monitored-row')).toHaveCount(3);
    await expect(page.getByTestId('monitored-row').filter({ hasText: 'ze_atix_panic' })).toBeVisible();
    // A server's name is text, never markup.
    await expect(page.getByText('<b>Mirage</b> & friends').first()).toBeVisible();
    await expect(page.getByTestId('monitor-floating-toggle')).toContainText('Stop Monitor');
    await expect(page.getByTestId('template-preview')).toHaveText('My Server: ze_example_map');
    const queried = (await bridgeCalls(page, 'query_server_a2s')).map((a) => `${a.ip}:${a.port}`);
    expect(queried.slice(0, 3).sort()).toEqual([A, B, C]);
    await shoot(page, `monitor-${dark ? 'dark' : 'light'}.png`);
    expect(errors).toEqual([]);
  });
}

test('a rule can be created from cloud favourites and monitoring started from the prompt', async ({ page }) => {
  await openMonitor(page, { token: 'sample-token', notify: { notifyDesktop: false } });
  await expect(page.getByText('No monitor rules yet')).toBeVisible();
  await expect(page.getByTestId('monitor-floating-toggle')).toBeDisabled();
  await expect(page.getByTestId('monitor-login-suggestion')).toHaveCount(0);

  await page.getByRole('button', { name: 'Add Rule' }).click();
  const editor = page.getByRole('dialog', { name: 'New Rule' });
  await expect(editor).toBeVisible();
  await expect(editor.getByTestId('picker-row')).toHaveCount(10);
  await expect(editor.getByTestId('picker-page')).toHaveText('1 / 2');
  const save = editor.getByRole('button', { name: 'Save Rule' });
  await expect(save).toBeDisabled();

  await editor.getByLabel('Rule Name').fill('My ZE alert');
  await editor.getByTestId('picker-row').nth(0).click();
  await editor.getByTestId('picker-row').nth(1).click();
  await expect(editor.getByText('(2 selected)')).toBeVisible();
  await editor.getByLabel('Map Name Patterns').fill('  ze_*  ');
  await expect(editor.getByText(/Don't forget to click the "Add" button/)).toBeVisible();
  await expect(save).toBeDisabled();
  await editor.getByRole('button', { name: 'Add', exact: true }).click();
  await editor.getByLabel('Map Name Patterns').fill('de_dust2');
  await editor.getByLabel('Map Name Patterns').press('Enter');
  await editor.getByLabel('Notification Cooldown').selectOption('300');
  await editor.getByLabel('Required Consecutive Matches').selectOption('3');
  await shoot(page, 'monitor-editor-light.png', false);
  await expect(save).toBeEnabled();
  await save.click();

  const prompt = page.getByRole('dialog', { name: 'Start Monitoring?' });
  await expect(prompt).toBeVisible();
  await prompt.getByRole('button', { name: 'Start Monitor' }).click();
  await expect(page.getByTestId('monitor-check-count')).toHaveText('1');

  const card = page.getByTestId('rule-card');
  await expect(card).toHaveCount(1);
  await expect(card).toContainText('My ZE alert');
  await expect(card.getByTestId('rule-summary')).toContainText('2 servers');
  await expect(card.getByTestId('rule-summary')).toContainText('×3 times');
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('tamel_monitor_rules') ?? '[]'));
  expect(stored).toHaveLength(1);
  expect(stored[0]).toMatchObject({
    name: 'My ZE alert',
    mapPatterns: ['ze_*', 'de_dust2'],
    cooldownSeconds: 300,
    requiredMatches: 3,
  });
  expect(stored[0].selectedServers).toHaveLength(2);
  const saved = await bridgeCalls(page, 'save_monitor_data');
  expect(saved.map((a) => JSON.parse(String(a.data)))).toContainEqual(stored);
});

test('the custom webhook test posts through the program and shows the answer', async ({ page }) => {
  hook.control.reset();
  await openMonitor(page, {
    notify: { notifyDesktop: false, notifyCustomWebhook: true, customWebhookUrl: hook.customUrl('e2e') },
  });
  await page.getByRole('button', { name: 'Test Webhook' }).click();
  await expect(page.getByRole('button', { name: '✓ Success' })).toBeVisible();
  const [post] = await hook.control.waitFor(1);
  expect(post.json).toMatchObject({
    event: 'map_alert',
    server_name: 'Test Server',
    map_name: 'ze_test_map',
    players: 32,
  });
  await expect(page.getByRole('button', { name: 'Test Webhook' })).toBeVisible({ timeout: scaled(5000) });
  const fetched = await bridgeCalls(page, 'plugin:http|fetch');
  expect(fetched.some((a) => a.url === hook.customUrl('e2e'))).toBe(true);
});

test('without the desktop program: rules live in the page, a webhook test uses the page fetch', async ({ page }) => {
  hook.control.reset();
  await openMonitor(page, {
    bridge: false,
    dark: true,
    notify: { notifyCustomWebhook: true, customWebhookUrl: hook.customUrl('plain') },
  });
  await expect(page.getByTestId('monitor-login-suggestion')).toBeVisible();
  await page.getByRole('button', { name: 'Add Rule' }).click();
  const editor = page.getByRole('dialog', { name: 'New Rule' });
  await expect(editor.getByText('No favorites available')).toBeVisible();
  await editor.getByLabel('Rule Name').fill('Local only');
  await editor.getByLabel('Map Name Patterns').fill('ze_*');
  await editor.getByLabel('Map Name Patterns').press('Enter');
  await shoot(page, 'monitor-editor-dark.png', false);
  await editor.getByRole('button', { name: 'Save Rule' }).click();
  await page.getByRole('dialog', { name: 'Start Monitoring?' }).getByRole('button', { name: 'Later' }).click();
  await expect(page.getByTestId('rule-card')).toHaveCount(1);
  await page.getByRole('button', { name: 'Test Webhook' }).click();
  await expect(page.getByRole('button', { name: '✓ Success' })).toBeVisible();
  expect((await hook.control.waitFor(1))[0].path).toBe('/custom/plain');
  await page.getByTestId('monitor-login-suggestion').getByRole('button', { name: 'Cancel' }).click();
  await expect(page.getByTestId('monitor-login-suggestion')).toHaveCount(0);
  await shoot(page, 'monitor-plain-dark.png');
});

/** Boxes of the start button, the last panel and the window, as plain numbers. */
function startButtonLayout(page: Page) {
  return page.evaluate(() => {
    const plain = (b: DOMRect) => ({ left: b.left, right: b.right, top: b.top, bottom: b.bottom });
    const content = document.querySelector('[data-testid="monitor-content"]')!;
    return {
      button: plain(document.querySelector('[data-testid="monitor-floating-toggle"]')!.getBoundingClientRect()),
      lastPanel: plain(content.lastElementChild!.getBoundingClientRect()),
      // The window beside its scroll bar.
      window: { width: document.documentElement.clientWidth, height: window.innerHeight },
      pageScrolls: document.documentElement.scrollHeight > document.documentElement.clientHeight,
    };
  });
}

for (const size of [
  { width: 1280, height: 800 },
  { width: 900, height: 600 },
]) {
  test(`the start button floats over the panels, which reach the window's bottom, and hides nothing at ${size.width}×${size.height}`, async ({
    page,
  }) => {
    // Japanese makes the panels longest; every channel open makes the page long.
    await openMonitor(page, {
      language: 'ja',
      rules: seededRules(),
      notify: {
        notifyDesktop: true,
        notifyDiscord: true,
        discordWebhookUrl: 'https://discord.com/api/webhooks/1/x',
        notifyServerChan: true,
        serverChanKey: 'SCT1',
        notifyCustomWebhook: true,
        customWebhookUrl: 'http://127.0.0.1:9/hook',
      },
    });
    await page.setViewportSize(size);
    await expect(page.getByTestId('monitored-row')).toHaveCount(3);

    const start = await startButtonLayout(page);
    // The document scrolls the panels: they run on below the window's bottom.
    expect(start.pageScrolls).toBe(true);
    // Always shown, at the bottom right, off the scroll bar.
    expect(start.button.bottom).toBeLessThanOrEqual(start.window.height);
    expect(start.button.right).toBeLessThanOrEqual(start.window.width);
    expect(start.window.width - start.button.right).toBeLessThan(48);
    await page.screenshot({ path: path.join(shotDir, `start-button-${size.width}.png`) });

    // Scrolled to the end, the last panel lies wholly above the button.
    await scrollDocument(page, 'end');
    const end = await startButtonLayout(page);
    expect(end.lastPanel.bottom).toBeLessThanOrEqual(end.button.top);
    expect(end.button.bottom).toBeLessThanOrEqual(end.window.height);
    await page.screenshot({ path: path.join(shotDir, `start-button-${size.width}-end.png`) });

    // Going through the page with the keyboard, no control that takes the focus lies under the
    // button or out of sight.
    await scrollDocument(page, 0);
    await page.getByRole('tab').nth(2).focus();
    const { reached, hidden } = await walkFocus(page, 'Tab', '[data-testid="monitor-content"]');
    expect(hidden).toEqual([]);
    expect(reached).toBeGreaterThan(20);
    // And back up from past the end, where the walk left the focus, to the header.
    const back = await walkFocus(page, 'Shift+Tab', '[data-testid="monitor-content"]');
    expect(back.hidden).toEqual([]);
    expect(back.reached).toBe(reached);
  });
}

/** The start button, whether it shows, and the boxes of every panel and of the control panel's figures. */
function controlLayout(page: Page) {
  return page.evaluate(() => {
    const plain = (b: DOMRect) => ({ left: b.left, right: b.right, top: b.top, bottom: b.bottom });
    const button = document.querySelector<HTMLElement>('[data-testid="monitor-floating-toggle"]')!;
    const panel = document.querySelector('[data-testid="monitor-control"]')!;
    const panelSwitch = panel.querySelector('button')!.getBoundingClientRect();
    const tiles = document.querySelector('[data-testid="monitor-next-check"]')!.parentElement!.parentElement!;
    const panels = [...document.querySelector('[data-testid="monitor-content"]')!.children];
    const box = button.getBoundingClientRect();
    return {
      button: plain(box),
      // Shown, and wholly inside the window.
      buttonShown:
        button.checkVisibility({ visibilityProperty: true, opacityProperty: true }) &&
        box.top >= 0 &&
        box.left >= 0 &&
        box.bottom <= window.innerHeight &&
        box.right <= window.innerWidth,
      covered: [panelSwitch, ...[...tiles.children].map((tile) => tile.getBoundingClientRect())]
        .concat(panels.map((el) => el.getBoundingClientRect()))
        .map(plain),
    };
  });
}

/** What the start button lies over. */
function lyingUnder({ button, covered }: Awaited<ReturnType<typeof controlLayout>>) {
  return covered.filter(
    (box) => box.left < button.right && box.right > button.left && box.top < button.bottom && box.bottom > button.top,
  );
}

for (const size of [
  { width: 1360, height: 800 },
  { width: 900, height: 600 },
]) {
  test(`the start button is always shown, and at the end of the page lies over no panel or figure at ${size.width}×${size.height}`, async ({
    page,
  }) => {
    await openMonitor(page, { rules: seededRules(), enabled: true, token: 'sample-token' });
    await page.setViewportSize(size);
    await expect(page.getByTestId('monitor-next-check')).toHaveText(/\ds$/);
    const scrollPanels = async (top: number) => {
      await scrollDocument(page, top);
      // Two frames, for anything that follows the scroll position to have followed it.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    };
    const end = await page.evaluate(() => document.documentElement.scrollHeight - window.innerHeight);
    expect(end).toBeGreaterThan(0);
    for (let top = 0; top < end; top += 40) {
      await scrollPanels(top);
      expect((await controlLayout(page)).buttonShown, `scrolled to ${top}`).toBe(true);
    }
    await scrollPanels(end);
    const atEnd = await controlLayout(page);
    expect(atEnd.buttonShown).toBe(true);
    expect(lyingUnder(atEnd)).toEqual([]);
  });
}
