import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { APP_VERSION, CLIENT_USER_AGENT } from '../core/api/config';
import { useFakeTimeouts } from '../core/test/test-clock';
import { loadHttp } from '../shell/services';
import { silentServiceAnswer } from '../shell/http/test-silent-service';
import { checkForUpdate, UPDATE_CHECK_TIMEOUT_MS } from './check-for-update';
import { readUpdateInfo, UPDATE_MANIFEST_URL, type UpdateCheckResult } from './update-info';
import {
  startUpdateHost,
  useFailingShellHttp,
  usePageFetch,
  useShellHttp,
  withoutShell,
  type SampleUpdate,
} from './test-update-host';

vi.mock('../shell/services', () => ({ loadHttp: vi.fn(), loadOpener: vi.fn() }));

let host: SampleUpdate;
beforeAll(async () => {
  host = await startUpdateHost();
});
afterAll(() => host.close());

beforeEach(() => {
  host.control.reset();
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.mocked(loadHttp).mockReset());

describe('checkForUpdate through the shell', () => {
  it('asks the update host with the client headers', async () => {
    const shellFetch = useShellHttp(host);
    const pageFetch = usePageFetch(host);
    await checkForUpdate();
    expect(shellFetch).toHaveBeenCalledWith(UPDATE_MANIFEST_URL, expect.objectContaining({ method: 'GET' }));
    const [{ headers }] = host.control.requests();
    expect(headers['user-agent']).toBe(CLIENT_USER_AGENT);
    expect(headers['x-client-version']).toBe(APP_VERSION);
    expect(headers['cache-control']).toBe('no-cache');
    expect(pageFetch).not.toHaveBeenCalled();
    expect(UPDATE_MANIFEST_URL).toBe(`${__UPDATE_URL__}/tamel-server-clients/update.json`);
  });

  it.each([
    ['newer', true, false],
    ['mandatory', true, true],
    ['mandatory-flag', true, true],
    ['no-download', true, undefined],
  ] as const)('a %s manifest reports an update (mandatory %s)', async (mode, hasUpdate, mandatory) => {
    useShellHttp(host);
    host.control.set({ mode });
    const result = await checkForUpdate();
    expect(result.hasUpdate).toBe(hasUpdate);
    expect(result.currentVersion).toBe('1.8.0');
    expect(result.error).toBeUndefined();
    expect(result.updateInfo?.version).toBe('1.9.0');
    expect(result.updateInfo?.mandatory).toBe(mandatory);
  });

  it('reports no update for the running version, without an error or a manifest', async () => {
    useShellHttp(host);
    host.control.set({ mode: 'same' });
    expect(await checkForUpdate()).toEqual({ hasUpdate: false, currentVersion: '1.8.0' });
  });

  it.each([
    ['a minimum above the running version', { version: '1.9.0', min_version: '1.8.1', mandatory: false }, true],
    ['a minimum equal to the running version', { version: '1.9.0', min_version: '1.8.0', mandatory: false }, false],
    ['a minimum below, with the flag set', { version: '1.9.0', min_version: '1.0', mandatory: true }, true],
    ['no minimum and no flag', { version: '1.10.0' }, undefined],
  ])('%s decides mandatory', async (_, manifest, mandatory) => {
    useShellHttp(host);
    host.control.set({ mode: 'custom', manifest });
    const result = await checkForUpdate();
    expect(result.hasUpdate).toBe(true);
    expect(result.updateInfo?.mandatory).toBe(mandatory);
  });

  it.each([
    [{ mode: 'status', status: 404 }, 'Failed to check for updates: HTTP 404'],
    [{ mode: 'status', status: 500 }, 'Failed to check for updates: HTTP 500'],
    [{ mode: 'missing-version' }, 'Invalid update info: missing version'],
    [{ mode: 'custom', manifest: { version: 190 } }, 'Invalid update info: missing version'],
    [{ mode: 'custom', manifest: ['1.9.0'] }, 'Invalid update info: missing version'],
    [{ mode: 'custom', manifest: null }, 'Invalid update info: missing version'],
  ] as const)('%o fails with %s, and an answer is never sent again', async (settings, error) => {
    useShellHttp(host);
    const pageFetch = usePageFetch(host);
    host.control.set(settings);
    expect(await checkForUpdate()).toEqual({ hasUpdate: false, currentVersion: '1.8.0', error });
    expect(host.control.requests()).toHaveLength(1);
    expect(pageFetch).not.toHaveBeenCalled();
  });

  it("fails on a body that is not JSON, with the parser's message", async () => {
    useShellHttp(host);
    host.control.set({ mode: 'bad-json' });
    const result = await checkForUpdate();
    expect(result.hasUpdate).toBe(false);
    expect(result.error).toMatch(/^Failed to check for updates: .*JSON/);
    expect(console.error).toHaveBeenCalledWith('[Update] Failed to check for updates:', expect.stringMatching(/JSON/));
  });

  it('waits for a slow host, and gives up on one that takes too long', async () => {
    useShellHttp(host);
    host.control.set({ delayMs: 300 });
    expect((await checkForUpdate({ timeoutMs: 3000 })).hasUpdate).toBe(true);

    host.control.set({ delayMs: 5000 });
    withoutShell();
    usePageFetch(host);
    const result = await checkForUpdate({ timeoutMs: 200 });
    expect(result).toEqual({
      hasUpdate: false,
      currentVersion: '1.8.0',
      error: 'Failed to check for updates: request timed out',
    });
  });

  it('a host that takes each request and never answers ends each road at the bound, on the page and in the program', async () => {
    useFakeTimeouts();
    const shellFetch = vi.fn((_url: string, init?: { timeout?: number }) => silentServiceAnswer(init?.timeout));
    vi.mocked(loadHttp).mockResolvedValue({ fetch: shellFetch } as never);
    const pageFetch = usePageFetch(host);
    host.control.set({ delayMs: 60_000 });
    let result: UpdateCheckResult | undefined;
    void checkForUpdate().then((r) => (result = r));
    await vi.waitFor(() => expect(shellFetch).toHaveBeenCalledTimes(1), { interval: 0 });
    expect(shellFetch.mock.calls[0][1]).toMatchObject({ timeout: UPDATE_CHECK_TIMEOUT_MS });
    await vi.advanceTimersByTimeAsync(UPDATE_CHECK_TIMEOUT_MS);
    await vi.waitFor(() => expect(host.control.requests()).toHaveLength(1), { interval: 0 });
    expect(result).toBeUndefined();
    await vi.advanceTimersByTimeAsync(UPDATE_CHECK_TIMEOUT_MS);
    await vi.waitFor(() => expect(result).toBeDefined(), { interval: 0 });
    expect(result).toEqual({
      hasUpdate: false,
      currentVersion: '1.8.0',
      error: 'Failed to check for updates: request timed out',
    });
    expect(pageFetch).toHaveBeenCalledTimes(1);
  });

  it('keeps only the manifest fields that have their proper types', () => {
    expect(
      readUpdateInfo({
        version: '1.9.0',
        changelog: { html: '<b>x</b>' },
        release_date: 20250601,
        download_url: ['x'],
        mandatory: 'yes',
        min_version: 2,
        extra: 'dropped',
      }),
    ).toEqual({ version: '1.9.0' });
    expect(readUpdateInfo({ version: '  ' })).toBeNull();
  });
});

describe('checkForUpdate falls back to the page fetch', () => {
  it('when the shell cannot be loaded, without the agent header', async () => {
    withoutShell();
    const pageFetch = usePageFetch(host);
    const result = await checkForUpdate();
    expect(result.hasUpdate).toBe(true);
    expect(pageFetch).toHaveBeenCalledTimes(1);
    const [url, init] = pageFetch.mock.calls[0];
    expect(url).toBe(UPDATE_MANIFEST_URL);
    expect(init?.headers).toEqual({ 'X-Client-Version': APP_VERSION, 'Cache-Control': 'no-cache' });
    const [{ headers }] = host.control.requests();
    expect(headers['user-agent']).not.toBe(CLIENT_USER_AGENT);
    expect(headers['x-client-version']).toBe(APP_VERSION);
  });

  it('when the shell refuses or cannot send, whatever its text', async () => {
    const shellFetch = useFailingShellHttp('url not allowed on the configured scope: x');
    usePageFetch(host);
    host.control.set({ mode: 'mandatory' });
    const result = await checkForUpdate();
    expect(shellFetch).toHaveBeenCalledTimes(1);
    expect(result.updateInfo?.mandatory).toBe(true);
  });

  it("and reports the page fetch's failure when that reaches nothing either", async () => {
    withoutShell();
    vi.spyOn(globalThis, 'fetch').mockRejectedValue(new TypeError('Failed to fetch'));
    expect((await checkForUpdate()).error).toBe('Failed to check for updates: Failed to fetch');
    vi.spyOn(globalThis, 'fetch').mockRejectedValue({});
    expect((await checkForUpdate()).error).toBe('Failed to check for updates: Unknown error');
  });
});
