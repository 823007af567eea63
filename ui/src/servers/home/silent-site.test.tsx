// The servers tab against a site that takes every request and never answers, reached through the
// program's HTTP service as it behaves: a request that has no answer ends with "request timed out"
// at its whole-exchange limit, the one the page sends or the service's own default.
import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { saveApiBaseUrl } from '../../core/api/config';
import { en } from '../../core/i18n/en';
import { encodeBase64 } from '../../shell/http/base64';
import { silentServiceAnswer } from '../../shell/http/test-silent-service';
import { removeTestBridge } from '../../shell/test-bridge';
import { installDesktop } from '../../shell/test-desktop';
import { HomePage } from './home-page';
import { renderWithStore } from '../list-controls/test-providers';

vi.mock('../../core/sound/notification-sound', () => ({ playNotificationSound: vi.fn() }));

const SITE = 'https://site.test';
const LIMIT_MS = 120_000;

const serversNamed = (names: string[]) =>
  names.map((name, i) => ({ name, ip: `10.9.0.${i + 1}`, port: 27015, game: 'Counter-Strike 2', max_players: 10 }));

function answerOf(url: string, names: string[]) {
  const path = new URL(url).pathname;
  const json =
    path === '/api/servers'
      ? { success: true, servers: serversNamed(names), total: names.length, page: 1, total_pages: 1 }
      : path === '/api/auth/user'
        ? { logged_in: false }
        : { success: true };
  return {
    status: 200,
    statusText: 'OK',
    url,
    headers: [['Content-Type', 'application/json']],
    body: encodeBase64(new TextEncoder().encode(JSON.stringify(json))),
  };
}

/** The site as the program's HTTP service meets it: answering, or taking each request and saying nothing. */
function site() {
  const state = { silent: false, names: ['Site 1', 'Site 2'], listRequests: 0 };
  installDesktop({
    http: (args) => {
      const url = String(args.url);
      if (new URL(url).pathname === '/api/servers') state.listRequests += 1;
      if (!state.silent) return answerOf(url, state.names);
      return silentServiceAnswer(args.timeout);
    },
  });
  return state;
}

const rowNames = () =>
  screen.queryAllByTestId('server-row').map((row) => row.querySelector('span.truncate')?.textContent);
const refreshButton = () => screen.getByRole('button', { name: en.refreshServerList }) as HTMLButtonElement;

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  saveApiBaseUrl(SITE);
});

afterEach(() => {
  cleanup();
  removeTestBridge();
  localStorage.clear();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('a site that takes the connection and never answers', () => {
  it.each([0, 10, 60, 300])(
    'with the refresh interval at %i s the failure shows within two minutes, and an automatic refresh then loads the list again',
    async (interval) => {
      localStorage.setItem('tamel-desktop-state', JSON.stringify({ viewMode: 'list', perPage: 20 }));
      localStorage.setItem('autoRefreshInterval', String(interval));
      const fake = site();
      const second = () =>
        act(async () => {
          await vi.advanceTimersByTimeAsync(1000);
        });
      renderWithStore(<HomePage />);
      // The first load waits for the HTTP module's first import, which no fake clock moves.
      await vi.waitFor(() => expect(rowNames()).toEqual(['Site 1', 'Site 2']));

      fake.silent = true;
      const start = Date.now();
      const before = fake.listRequests;
      fireEvent.click(refreshButton());
      await act(async () => {
        await vi.advanceTimersByTimeAsync(0);
      });
      expect(screen.getByText(en.loadingServers)).toBeTruthy();
      while (!screen.queryByRole('alert') && Date.now() - start <= LIMIT_MS) await second();
      // The service's refusal is a plain text, not an error object: the store's own words show.
      expect(screen.getByRole('alert').textContent).toContain('获取服务器列表失败');
      expect(screen.queryByText(en.loadingServers)).toBeNull();
      expect(refreshButton().disabled).toBe(false);
      if (interval > 0) expect(screen.getByRole('timer').textContent).toMatch(/^\d+s$/);
      // One load's three attempts, none overtaken by a refresh count running out meanwhile.
      expect(fake.listRequests - before).toBe(3);
      expect(rowNames()).toEqual(['Site 1', 'Site 2']);

      if (interval === 0) return;
      fake.silent = false;
      fake.names = ['Site 1', 'Site 2', 'Site 3'];
      const back = Date.now();
      while (rowNames().length !== 3 && Date.now() - back <= interval * 1000) await second();
      expect(rowNames()).toEqual(['Site 1', 'Site 2', 'Site 3']);
      expect(screen.queryByRole('alert')).toBeNull();
    },
  );
});
