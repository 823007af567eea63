// The built page in Chromium, without the desktop program: it loads from the eight files, and every
// service takes its fallback. With a stand-in bridge the same build loads each module on demand,
// after a module-preload link.
import { expect, test, type Page } from '@playwright/test';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// The page build that `vite preview` serves (VORN_UI_OUT_DIR, as in vite.config.ts).
const dist = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', process.env.VORN_UI_OUT_DIR ?? 'dist');

const SERVICES = [
  { loader: 'http', key: 'plugin:http|' },
  { loader: 'dialog', key: 'plugin:dialog|' },
  { loader: 'opener', key: 'plugin:opener|' },
  { loader: 'event', key: 'plugin:event|' },
  { loader: 'notification', key: 'plugin:notification|' },
] as const;

// The built module of each service, found by the keys only it holds.
function moduleFiles(): Record<string, string> {
  const files = readdirSync(path.join(dist, 'assets')).filter((f) => f.endsWith('.js'));
  return Object.fromEntries(
    SERVICES.map(({ loader, key }) => {
      const file = files.find((f) => readFileSync(path.join(dist, 'assets', f), 'utf8').includes(key));
      if (!file) throw new Error(`no built module holds ${key}`);
      return [loader, `/assets/${file}`];
    }),
  );
}

function trackRequests(page: Page): string[] {
  const seen: string[] = [];
  page.on('request', (request) => seen.push(new URL(request.url()).pathname));
  return seen;
}

test('the page loads from the built files in a plain browser', async ({ page }) => {
  const errors: string[] = [];
  const failed: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('requestfailed', (request) => failed.push(request.url()));
  const answer = await page.goto('/');
  expect(answer?.status()).toBe(200);
  await expect(page.locator('#root > *').first()).toBeVisible();
  expect(await page.evaluate(() => document.title)).toBe('desktop');
  // Linked sheets only: the page adds inline <style> elements of its own.
  const sheets = await page.evaluate(() =>
    [...document.styleSheets].filter((s) => s.href).map((s) => new URL(s.href ?? '').pathname),
  );
  expect(sheets).toHaveLength(1);
  expect(sheets[0]).toMatch(/^\/assets\/index-[\w-]+\.css$/);
  expect(errors).toEqual([]);
  // The servers tab asks the site (not running here) at once; only the page's own files must load.
  expect(failed.filter((url) => new URL(url).origin === new URL(page.url()).origin)).toEqual([]);
});

test('every service loader rejects as a module load failure, fetching nothing', async ({ page }) => {
  const requests = trackRequests(page);
  await page.goto('/');
  const outcomes = await page.evaluate(
    async (names) => {
      const services = window.__VORN_SHELL_SERVICES__!;
      const results: Record<string, string> = {};
      for (const name of names) {
        results[name] = await services[name as 'http']().then(
          () => 'loaded',
          (error: Error) => error.message,
        );
      }
      return results;
    },
    SERVICES.map((s) => s.loader),
  );
  for (const { loader } of SERVICES) {
    // The words callers look for to take their own fallback (the page's fetch, window.open, ...).
    expect(outcomes[loader]).toContain('module');
  }
  const modules = Object.values(moduleFiles());
  expect(requests.filter((r) => modules.includes(r))).toEqual([]);
});

test('the restart rejects and the page keeps running', async ({ page }) => {
  await page.goto('/');
  const outcome = await page.evaluate(() =>
    window.__VORN_SHELL_SERVICES__!.relaunch().then(
      () => 'restarted',
      (e: Error) => e.message,
    ),
  );
  expect(outcome).toBe('desktop shell not available');
  expect(new URL(page.url()).pathname).toBe('/');
  await expect(page.locator('#root > *').first()).toBeVisible();
});

test('each built module imports in the browser and fails without the bridge', async ({ page }) => {
  await page.goto('/');
  const files = moduleFiles();
  const outcomes = await page.evaluate(async (urls) => {
    const attempts: Record<string, () => Promise<unknown>> = {
      http: async () => (await import(urls.http)).fetch('https://servers.vorn.example/api/servers'),
      dialog: async () => (await import(urls.dialog)).save({ defaultPath: 'favorites.json' }),
      opener: async () => (await import(urls.opener)).openUrl('https://servers.vorn.example/'),
      event: async () => (await import(urls.event)).listen('login-token-ready', () => undefined),
      notification: async () => (await import(urls.notification)).sendNotification('alert'),
    };
    const results: Record<string, string> = {};
    for (const [name, attempt] of Object.entries(attempts)) {
      results[name] = await attempt().then(
        () => 'answered',
        (error: Error) => error.message,
      );
    }
    return results;
  }, files);
  for (const { loader } of SERVICES) expect(outcomes[loader]).toBe('desktop shell not available');
});

test.describe('with a stand-in bridge', () => {
  test.beforeEach(async ({ page }) => {
    await page.addInitScript(() => {
      const calls: { cmd: string; args: unknown }[] = [];
      const answers: Record<string, unknown> = {
        'plugin:http|fetch': {
          status: 200,
          statusText: 'OK',
          url: 'https://servers.vorn.example/x',
          headers: [['Content-Type', 'text/plain']],
          body: btoa('from the program'),
        },
        'plugin:dialog|save': '/home/user/favorites.json',
        'plugin:notification|is_permission_granted': true,
      };
      Object.defineProperty(window, '__VORN_IPC__', {
        value: Object.freeze({
          invoke: (cmd: string, args: unknown) => {
            calls.push({ cmd, args });
            return Promise.resolve(answers[cmd] ?? null);
          },
          emitEvent: (event: string, payloadJson: string) => {
            window.dispatchEvent(
              new CustomEvent('vorn-shell-event', { detail: { event, payload: JSON.parse(payloadJson) } }),
            );
          },
        }),
      });
      Object.defineProperty(window, '__bridgeCalls', { value: calls });
    });
  });

  test('each loader adds a module-preload link, then gives the module', async ({ page }) => {
    const requests = trackRequests(page);
    await page.goto('/');
    const files = moduleFiles();
    for (const { loader } of SERVICES) {
      const preloaded = await page.evaluate(async (name) => {
        await window.__VORN_SHELL_SERVICES__![name as 'http']();
        return [...document.querySelectorAll('link[rel="modulepreload"]')].map(
          (l) => new URL((l as HTMLLinkElement).href).pathname,
        );
      }, loader);
      expect(preloaded).toContain(files[loader]);
      expect(requests).toContain(files[loader]);
    }
  });

  test('the modules speak to the bridge and events reach listeners', async ({ page }) => {
    await page.goto('/');
    // The page's own start-up calls (monitor data, stored credentials, its listener) come first.
    await expect
      .poll(() =>
        page.evaluate(() =>
          (window as unknown as { __bridgeCalls: { cmd: string }[] }).__bridgeCalls.map((c) => c.cmd),
        ),
      )
      .toEqual(expect.arrayContaining(['load_monitor_data', 'has_stored_credentials', 'plugin:event|listen']));
    const result = await page.evaluate(async () => {
      (window as unknown as { __bridgeCalls: unknown[] }).__bridgeCalls.length = 0;
      const services = window.__VORN_SHELL_SERVICES__!;
      const http = await services.http();
      const response = await http.fetch('https://servers.vorn.example/x', { method: 'POST', body: '{"a":1}' });
      const dialog = await services.dialog();
      const path = await dialog.save({
        defaultPath: 'favorites.json',
        filters: [{ name: 'JSON', extensions: ['json'] }],
      });
      const notification = await services.notification();
      const granted = await notification.isPermissionGranted();
      const event = await services.event();
      const received: unknown[] = [];
      const stop = await event.listen('login-token-ready', (e) => received.push(e.payload));
      window.__VORN_IPC__!.emitEvent!('login-token-ready', JSON.stringify('{"token":"t"}'));
      await stop();
      window.__VORN_IPC__!.emitEvent!('login-token-ready', JSON.stringify('late'));
      return {
        text: await response.text(),
        status: response.status,
        path,
        granted,
        received,
        // The servers tab's own list requests go through the same service; only this test's calls count.
        commands: (window as unknown as { __bridgeCalls: { cmd: string; args: { url?: string } }[] }).__bridgeCalls
          .filter((c) => c.cmd !== 'plugin:http|fetch' || c.args?.url === 'https://servers.vorn.example/x')
          .map((c) => c.cmd),
      };
    });
    expect(result).toEqual({
      text: 'from the program',
      status: 200,
      path: '/home/user/favorites.json',
      granted: true,
      received: ['{"token":"t"}'],
      commands: [
        'plugin:http|fetch',
        'plugin:dialog|save',
        'plugin:notification|is_permission_granted',
        'plugin:event|listen',
        'plugin:event|unlisten',
      ],
    });
  });
});
