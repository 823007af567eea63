import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadHttp } from '../../shell/services';
import { clearLog, getLogEntries } from '../log/operation-log';
import { useFakeTimeouts } from '../test/test-clock';
import { ApiError } from './api-error';
import { apiRequest, apiRequestWithRetry } from './api-request';
import { CLIENT_USER_AGENT, SITE_URL, saveApiBaseUrl } from './config';
import { apiGetServers, apiGetStats } from './servers-api';
import { clearApiToken, setApiToken } from './token-store';
import { lastRequest, startSite, useShellHttp, withoutShell, type SampleSite } from './test-site';

vi.mock('../../shell/services', () => ({ loadHttp: vi.fn() }));

let site: SampleSite;
beforeAll(async () => {
  site = await startSite();
});
afterAll(() => site.close());

beforeEach(() => {
  site.control.reset();
  clearLog();
  clearApiToken();
  saveApiBaseUrl(site.url);
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => vi.mocked(loadHttp).mockReset());

/** The failure of a call that must fail; `status` is there for an ApiError only. */
const failureOf = (call: Promise<unknown>) =>
  call.then(
    () => {
      throw new Error('expected a failure');
    },
    (e: unknown) => e as ApiError,
  );

const sent = (path: string) => site.control.requests().filter((r) => r.path === path);

describe('headers', () => {
  it('carries the agent headers and no Authorization without a token', async () => {
    useShellHttp();
    await apiGetStats();
    const { headers } = lastRequest(site);
    expect(headers['content-type']).toBe('application/json');
    expect(headers['user-agent']).toBe(CLIENT_USER_AGENT);
    expect(headers['x-client-ua']).toBe(CLIENT_USER_AGENT);
    expect(headers.authorization).toBeUndefined();
    expect(CLIENT_USER_AGENT).toBe(`Tamel-Desktop-HTTP/1.8.0 (+${SITE_URL})`);
  });

  it("adds the bearer token, and the caller's headers win whatever their case", async () => {
    useShellHttp();
    setApiToken('tok-123');
    await apiRequest('/api/stats', { headers: { 'content-type': 'text/plain', 'X-Extra': '1' } });
    const { headers } = lastRequest(site);
    expect(headers.authorization).toBe('Bearer tok-123');
    expect(headers['content-type']).toBe('text/plain');
    expect(headers['x-extra']).toBe('1');
  });

  it('never writes the token to the operation log or the console', async () => {
    useShellHttp();
    setApiToken('secret-token-42');
    site.control.setRules([{ path: '/api/stats', status: 503, body: 'busy', times: 1 }]);
    useFakeTimeouts();
    const done = apiRequestWithRetry('/api/stats');
    await vi.waitFor(() => expect(sent('/api/stats')).toHaveLength(1));
    await vi.advanceTimersByTimeAsync(1000);
    await done;
    const written = JSON.stringify(
      [getLogEntries(), vi.mocked(console.log).mock.calls, vi.mocked(console.warn).mock.calls],
      (_k, v) => (v instanceof Error ? v.message : v),
    );
    expect(written).not.toContain('secret-token-42');
    expect(lastRequest(site).headers.authorization).toBe('Bearer secret-token-42');
  });
});

describe('logging and answers', () => {
  it('logs method and path without the base, and resolves with the parsed answer', async () => {
    useShellHttp();
    const answer = (await apiGetServers('all', 2, 20, 'all')) as { page: number };
    expect(answer.page).toBe(2);
    expect(lastRequest(site).path).toBe('/api/servers?region=all&page=2&per_page=20');
    expect(getLogEntries().map((e) => [e.level, e.tag, e.message])).toEqual([
      ['info', 'API', 'GET /api/servers?region=all&page=2&per_page=20'],
    ]);
    expect(console.log).toHaveBeenCalledWith(`[API] GET ${site.url}/api/servers?region=all&page=2&per_page=20`);
  });

  it('sends a 404 once and logs it as an error', async () => {
    useShellHttp();
    site.control.setRules([{ path: '/api/stats', status: 404, body: '' }]);
    const error = await failureOf(apiRequestWithRetry('/api/stats'));
    expect(error).toBeInstanceOf(ApiError);
    expect(error.message).toBe(`API请求失败: ${site.url}/api/stats - 状态码: 404 Not Found`);
    expect(sent('/api/stats')).toHaveLength(1);
    expect(getLogEntries().at(-1)).toMatchObject({ level: 'error', message: 'GET /api/stats → 404' });
  });

  it('keeps the first 200 characters of an error body', async () => {
    useShellHttp();
    site.control.setRules([{ path: '/api/stats', status: 500, body: 'e'.repeat(500) }]);
    const error = await failureOf(apiRequest('/api/stats'));
    expect(error.message.endsWith(` - 响应: ${'e'.repeat(200)}`)).toBe(true);
  });

  it('passes a body that is not JSON on unchanged and never sends it again', async () => {
    const shellFetch = useShellHttp();
    site.control.setRules([{ path: '/api/stats', badJson: true }]);
    await expect(apiRequest('/api/stats')).rejects.toBeInstanceOf(SyntaxError);
    expect(shellFetch).toHaveBeenCalledTimes(1);
    expect(sent('/api/stats')).toHaveLength(1);
    expect(getLogEntries().filter((e) => e.level === 'error')).toEqual([]);
  });

  it('retries a 503 three times, then fails with the third answer', async () => {
    useShellHttp();
    site.control.setRules([{ path: '/api/stats', status: 503, body: 'third' }]);
    useFakeTimeouts();
    const done = failureOf(apiRequestWithRetry('/api/stats'));
    await vi.waitFor(() => expect(sent('/api/stats')).toHaveLength(1));
    await vi.advanceTimersByTimeAsync(999);
    expect(sent('/api/stats')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await vi.waitFor(() => expect(sent('/api/stats')).toHaveLength(2));
    await vi.advanceTimersByTimeAsync(1999);
    expect(sent('/api/stats')).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    const error = await done;
    expect(sent('/api/stats')).toHaveLength(3);
    expect(error).toBeInstanceOf(ApiError);
    expect(error.status).toBe(503);
    expect(
      getLogEntries()
        .filter((e) => e.level === 'warn')
        .map((e) => e.message),
    ).toEqual(['Retry 1/3 /api/stats', 'Retry 2/3 /api/stats']);
    expect(console.warn).toHaveBeenCalledWith('[API] Attempt 1/3 failed, retrying in 1000ms...', expect.any(ApiError));
  });

  it('puts a trailing slash of the base address before the path as it stands', async () => {
    useShellHttp();
    saveApiBaseUrl(`${site.url}/`);
    await expect(apiRequest('/api/stats')).rejects.toMatchObject({ status: 404 });
    expect(lastRequest(site).path).toBe('//api/stats');
  });
});

describe('fallback to the page fetch', () => {
  it('uses the page fetch when the service cannot be loaded', async () => {
    withoutShell();
    const pageFetch = vi.spyOn(globalThis, 'fetch');
    const stats = (await apiGetStats()) as { total_servers: number };
    expect(stats.total_servers).toBe(300);
    expect(pageFetch).toHaveBeenCalledTimes(1);
    expect(lastRequest(site).headers['x-client-ua']).toBe(CLIENT_USER_AGENT);
  });

  it.each([
    ['the loader fails for another reason', () => vi.mocked(loadHttp).mockRejectedValue(new Error('boom'))],
    [
      'the service refuses the address',
      () => useShellHttp(() => Promise.reject('url not allowed on the configured scope: x')),
    ],
  ])('passes the failure on unchanged when %s', async (_name, arrange) => {
    arrange();
    const pageFetch = vi.spyOn(globalThis, 'fetch');
    const failure = await failureOf(apiRequest('/api/stats'));
    expect((failure as unknown) === 'url not allowed on the configured scope: x' || failure?.message === 'boom').toBe(
      true,
    );
    expect(pageFetch).not.toHaveBeenCalled();
    expect(sent('/api/stats')).toHaveLength(0);
    expect(getLogEntries().filter((e) => e.level === 'error')).toEqual([]);
  });

  it.each([
    ['"import"', 'request failed: Timeout was reached (/api/servers/search?q=important)'],
    ['"module"', 'request failed: SSL module error'],
    ['"Cannot find"', 'request failed: Cannot find host'],
  ])('never sends again through the page fetch when a send failure of the service holds %s', async (_word, text) => {
    const shellFetch = useShellHttp(() => Promise.reject(text));
    const pageFetch = vi.spyOn(globalThis, 'fetch');
    await expect(apiRequest('/api/servers/search?q=important', { method: 'POST' })).rejects.toBe(text);
    expect(shellFetch).toHaveBeenCalledTimes(1);
    expect(pageFetch).not.toHaveBeenCalled();
    expect(console.log).not.toHaveBeenCalledWith(expect.stringContaining('unavailable'));
  });

  it('keeps an error answer of the service without asking the page fetch', async () => {
    const shellFetch = useShellHttp();
    site.control.setRules([{ path: '/api/stats', status: 404 }]);
    await expect(apiRequest('/api/stats')).rejects.toBeInstanceOf(ApiError);
    expect(shellFetch).toHaveBeenCalledTimes(1);
    expect(sent('/api/stats')).toHaveLength(1);
  });

  it('reports an unreachable site with the address tried and the base address', async () => {
    withoutShell();
    const closed = await startSite();
    await closed.close();
    saveApiBaseUrl(closed.url);
    const error = await failureOf(apiRequest('/api/stats'));
    expect(error.message).toBe(
      `网络请求失败: ${closed.url}/api/stats - 无法连接到服务器。请检查网络连接和API地址配置。当前API地址: ${closed.url}`,
    );
    expect(getLogEntries().at(-1)).toMatchObject({ level: 'error', message: 'Network error: /api/stats' });
  });

  it.each(['Load failed', 'Failed to fetch', 'NetworkError when attempting to fetch resource.'])(
    'takes the engine words %j for a fetch that reached no server',
    async (words) => {
      withoutShell();
      vi.spyOn(globalThis, 'fetch').mockRejectedValue(new TypeError(words));
      const base = site.url;
      const error = await failureOf(apiRequest('/api/stats'));
      expect(error.message).toBe(
        `网络请求失败: ${base}/api/stats - 无法连接到服务器。请检查网络连接和API地址配置。当前API地址: ${base}`,
      );
      expect(getLogEntries().at(-1)).toMatchObject({ level: 'error', message: 'Network error: /api/stats' });
    },
  );
});

describe('time-out of a site request', () => {
  it('asks the service to end the whole exchange after 20 s', async () => {
    const shellFetch = useShellHttp();
    await apiGetStats();
    expect(shellFetch.mock.calls[0][1]).toMatchObject({ timeout: 20_000 });
  });

  it.each([
    ['the head', '/head'],
    ['the rest of the body', '/body'],
  ])('ends a request of the page fetch after 20 s when %s never comes', async (_name, path) => {
    withoutShell();
    // Takes each request; answers the head of /body and a first piece of it, and nothing more.
    let taken = 0;
    const silent = createServer((req, res) => {
      taken += 1;
      if (req.url !== '/body') return;
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.write('{"servers": [');
    });
    await new Promise<void>((resolve) => silent.listen(0, '127.0.0.1', resolve));
    saveApiBaseUrl(`http://127.0.0.1:${(silent.address() as AddressInfo).port}`);
    const pageFetch = vi.spyOn(globalThis, 'fetch');
    useFakeTimeouts();
    try {
      const done = failureOf(apiRequest(path));
      await vi.waitFor(() => expect(taken).toBe(1), { interval: 0 });
      if (path === '/body') await pageFetch.mock.results[0].value;
      await vi.advanceTimersByTimeAsync(19_999);
      expect(await Promise.race([done, 'waiting'])).toBe('waiting');
      await vi.advanceTimersByTimeAsync(1);
      const failure = await done;
      expect(failure.message).toBe('request timed out');
    } finally {
      silent.closeAllConnections();
      silent.close();
    }
  });

  it('names the time-out as such also where the engine words an abort its own way, without its reason', async () => {
    withoutShell();
    // WebKit, which the program runs in, rejects an aborted fetch so.
    vi.spyOn(globalThis, 'fetch').mockImplementation(
      (_input, init) =>
        new Promise((_resolve, reject) =>
          init?.signal?.addEventListener('abort', () => reject(new DOMException('Fetch is aborted', 'AbortError'))),
        ),
    );
    useFakeTimeouts();
    const done = failureOf(apiRequest('/api/stats'));
    await vi.advanceTimersByTimeAsync(20_000);
    expect((await done).message).toBe('request timed out');
  });
});
