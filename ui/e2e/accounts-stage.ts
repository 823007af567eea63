// Stage for the account tabs in Chromium: the sample site and forum on loopback, the page pointed
// at them, and (where a test asks for it) a stand-in for the desktop program's bridge.
import type { Page, Route } from '@playwright/test';
import { routeMapPictures } from './map-pictures';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { SampleForumApi } from '../../tools/sample-forum-api/forum-api.mjs';

export const shotDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/accounts');

// Whatever forum address the build carries, its two endpoints reach the stand-in.
const FORUM_ENDPOINT = /\/plugin\.php\?id=quil_core_api:tamel_(login|sign)$/;

export async function routeForum(page: Page, forum: SampleForumApi) {
  await page.route(FORUM_ENDPOINT, async (route: Route) => {
    const url = new URL(route.request().url());
    const response = await route.fetch({ url: `${forum.url}${url.pathname}${url.search}` });
    await route.fulfill({ response });
  });
}

export interface StageOptions {
  siteUrl: string;
  dark?: boolean;
  token?: string | null;
  language?: string;
  viewMode?: 'card' | 'list';
  /** Put a stand-in for the desktop program's bridge into the page. */
  desktop?: boolean;
}

export async function openStage(
  page: Page,
  { siteUrl, dark = false, token = null, language = 'en', viewMode = 'card', desktop = false }: StageOptions,
) {
  await routeMapPictures(page);
  await page.addInitScript(
    ([url, isDark, stored, lang, mode]) => {
      localStorage.setItem('apiBaseUrl', url as string);
      localStorage.setItem('vorn-language', lang as string);
      localStorage.setItem('vorn-theme-settings', JSON.stringify({ darkMode: isDark }));
      localStorage.setItem('favoritesViewMode', mode as string);
      localStorage.setItem('autoRefreshInterval', '0');
      if (stored) localStorage.setItem('tamel_api_token', stored as string);
    },
    [siteUrl, dark, token, language, viewMode] as const,
  );
  if (desktop) await page.addInitScript(installFakeDesktop);
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.goto('/');
}

/**
 * Runs in the page: answers the commands the account tabs use, answers every live query for a
 * loopback address as a server that is up, and carries the HTTP service's requests out through
 * the page's own fetch. Calls are kept in `window.__desktopCalls`.
 */
export function installFakeDesktop() {
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  (window as unknown as { __desktopCalls: typeof calls }).__desktopCalls = calls;
  const toBase64 = (bytes: Uint8Array) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(''));
  const fromBase64 = (text: string) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const answers: Record<string, unknown> = {
    has_stored_credentials: false,
    open_steam_login: null,
    open_forum_with_login: null,
    open_forum_window: null,
    'plugin:event|listen': null,
    'plugin:event|unlisten': null,
    'plugin:opener|open_url': null,
    save_credentials: { success: true, message: '凭据已安全保存', steamid64: null, securecode: null },
    clear_credentials: { success: true, message: '凭据已清除', steamid64: null, securecode: null },
  };
  window.__VORN_IPC__ = {
    async invoke(cmd: string, args: Record<string, unknown> = {}) {
      calls.push({ cmd, args });
      if (cmd === 'plugin:http|fetch') {
        const response = await fetch(String(args.url), {
          method: String(args.method),
          headers: (args.headers as [string, string][]).filter(([name]) => name.toLowerCase() !== 'user-agent'),
          body: typeof args.body === 'string' ? fromBase64(args.body) : undefined,
        });
        return {
          status: response.status,
          statusText: response.statusText,
          url: response.url,
          headers: [...response.headers.entries()],
          body: toBase64(new Uint8Array(await response.arrayBuffer())),
        };
      }
      if (cmd === 'query_server_a2s') {
        const up = args.ip === '127.0.0.1';
        return {
          success: up,
          error: up ? null : 'timed out',
          ip: args.ip,
          port: args.port,
          name: up ? `Loopback server ${String(args.port)}` : '',
          game: up ? 'Counter-Strike 2' : '',
          map_name: up ? 'de_dust2' : '',
          players: up ? 12 : 0,
          real_players: up ? 12 : 0,
          max_players: up ? 32 : 0,
          bots: 0,
          server_type: 'd',
          environment: 'l',
          password: false,
          vac: true,
          version: '1.0',
        };
      }
      if (cmd in answers) return answers[cmd];
      throw `Command ${cmd} not found`;
    },
  };
}

export const desktopCalls = (page: Page, cmd: string) =>
  page.evaluate(
    (name) =>
      (window as unknown as { __desktopCalls: { cmd: string; args: unknown }[] }).__desktopCalls
        .filter((c) => c.cmd === name)
        .map((c) => c.args),
    cmd,
  );

/** Screenshots show the settled look, not a colour halfway through its transition. */
export async function shoot(page: Page, name: string) {
  await page.addStyleTag({
    content: '*, *::before, *::after { transition: none !important; animation-play-state: paused !important; }',
  });
  await page.screenshot({ path: path.join(shotDir, name) });
}
