// The site API client inside Chromium, through the page's own fetch (no desktop shell), against
// the sample site on another loopback origin: CORS preflights included.
import { expect, test, type Page } from '@playwright/test';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { startSampleSite, type SampleSite } from '../../tools/sample-site/site.mjs';
import { SERVER_LIFETIME_MS } from '../test-timeouts';

type Client = typeof import('./api-client-entry');
declare global {
  interface Window {
    apiClient: Client;
  }
}

const here = path.dirname(fileURLToPath(import.meta.url));
let bundleDir: string;
let site: SampleSite;

test.describe.configure({ mode: 'serial' });

test.beforeAll(async () => {
  bundleDir = await mkdtemp(path.join(tmpdir(), 'vorn-api-client-'));
  await build({
    configFile: false,
    root: path.resolve(here, '..'),
    logLevel: 'warn',
    define: { __SITE_URL__: JSON.stringify('https://servers.vorn.example') },
    build: {
      outDir: bundleDir,
      emptyOutDir: true,
      minify: false,
      lib: { entry: path.join(here, 'api-client-entry.ts'), formats: ['es'], fileName: 'api-client' },
    },
  });
  site = await startSampleSite({
    staticDir: bundleDir,
    favorites: 250,
    omitTotalPages: true,
    lifetimeMs: SERVER_LIFETIME_MS,
  });
});

test.afterAll(async () => {
  await site?.close();
  if (bundleDir) await rm(bundleDir, { recursive: true, force: true });
});

async function openPage(page: Page) {
  site.control.reset();
  await page.goto('/');
  await page.evaluate(async (url) => {
    window.apiClient = await import(/* @vite-ignore */ `${url}/__test/api-client.js`);
    window.apiClient.saveApiBaseUrl(url);
    window.apiClient.clearLog();
  }, site.url);
}

test('sends the agent headers and the bearer token across origins', async ({ page }) => {
  await openPage(page);
  const stats = await page.evaluate(async () => {
    window.apiClient.setApiToken('sample-token');
    return window.apiClient.apiGetStats() as Promise<{ total_servers: number }>;
  });
  expect(stats.total_servers).toBe(300);
  const preflight = site.control.requests().filter((r) => r.method === 'OPTIONS' && r.path === '/api/stats');
  expect(preflight).toHaveLength(1);
  expect(String(preflight[0].headers['access-control-request-headers']).split(',').sort()).toEqual([
    'authorization',
    'content-type',
    'x-client-ua',
  ]);
  const requests = site.control.requests().filter((r) => r.method === 'GET' && r.path === '/api/stats');
  expect(requests).toHaveLength(1);
  const ua = await page.evaluate(() => window.apiClient.CLIENT_USER_AGENT);
  expect(requests[0].headers['x-client-ua']).toBe(ua);
  expect(requests[0].headers.authorization).toBe('Bearer sample-token');
  expect(requests[0].headers['content-type']).toBe('application/json');
  expect(requests[0].headers.origin).toBe(new URL(page.url()).origin);
});

test('fails a 404 at once with the error text and an error entry', async ({ page }) => {
  await openPage(page);
  site.control.setRules([{ path: '/api/servers', status: 404, body: 'no such list' }]);
  const outcome = await page.evaluate(async () => {
    try {
      await window.apiClient.apiGetServers('all', 1, 20, 'all');
      return null;
    } catch (error) {
      const e = error as Error & { status?: number };
      return {
        name: e.name,
        status: e.status,
        message: e.message,
        log: window.apiClient.getLogEntries().map((l) => l.message),
      };
    }
  });
  expect(outcome).toEqual({
    name: 'ApiError',
    status: 404,
    message: `API请求失败: ${site.url}/api/servers?region=all&page=1&per_page=20 - 状态码: 404 Not Found - 响应: no such list`,
    log: ['GET /api/servers?region=all&page=1&per_page=20', 'GET /api/servers?region=all&page=1&per_page=20 → 404'],
  });
  expect(site.control.requests().filter((r) => r.method === 'GET' && r.path.startsWith('/api/servers'))).toHaveLength(
    1,
  );
});

test('joins the favourites of three pages', async ({ page }) => {
  await openPage(page);
  const all = await page.evaluate(async () => {
    window.apiClient.setApiToken('sample-token');
    const answer = await window.apiClient.apiGetAllFavorites();
    return {
      count: answer.favorites?.length,
      total: answer.total,
      pages: answer.total_pages,
      last: answer.favorites?.at(-1)?.sort_order,
    };
  });
  expect(all).toEqual({ count: 250, total: 250, pages: 1, last: 249 });
});

test('keeps an id with "/" inside its path', async ({ page }) => {
  await openPage(page);
  const status = await page.evaluate(() =>
    window.apiClient.apiGetServerInfo('../../stats').catch((e: { status?: number }) => e.status),
  );
  expect(status).toBe(404);
  expect(
    site.control
      .requests()
      .filter((r) => r.method === 'GET')
      .map((r) => r.path),
  ).toEqual(['/api/server/..%2F..%2Fstats/info']);
});

test('names the address and the base when the site cannot be reached', async ({ page }) => {
  await openPage(page);
  const gone = await startSampleSite();
  await gone.close();
  const message = await page.evaluate(async (url) => {
    window.apiClient.saveApiBaseUrl(url);
    return window.apiClient.apiRequest('/api/stats').catch((e: Error) => e.message);
  }, gone.url);
  expect(message).toBe(
    `网络请求失败: ${gone.url}/api/stats - 无法连接到服务器。请检查网络连接和API地址配置。当前API地址: ${gone.url}`,
  );
});

test('serves map pictures that the page can show', async ({ page }) => {
  await openPage(page);
  const width = await page.evaluate(async (url) => {
    const img = new Image();
    img.src = `${url}/mapimage/${encodeURIComponent('de_dust2')}.webp`;
    await img.decode();
    return img.naturalWidth;
  }, site.url);
  expect(width).toBe(320);
});
