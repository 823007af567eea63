// Test helpers: the sample site on loopback, reached through a stand-in for the shell's HTTP service.
import { beforeEach, vi } from 'vitest';
import { loadHttp } from '../../shell/services';
import { serverOfFile } from '../test/server-of-file';
import { saveApiBaseUrl } from './config';
import { startSampleSite, type SampleSite, type SiteOptions } from '../../../../tools/sample-site/site.mjs';
import { SERVER_LIFETIME_MS } from '../../../test-timeouts';

export type { SampleSite };

export async function startSite(options: SiteOptions = {}): Promise<SampleSite> {
  return startSampleSite({ lifetimeMs: SERVER_LIFETIME_MS, ...options });
}

/** The shell's HTTP service as the desktop program offers it: no page CORS, answers as Responses. */
export function useShellHttp(fetcher: typeof fetch = globalThis.fetch.bind(globalThis)) {
  const shellFetch = vi.fn((input: string, init?: RequestInit) => fetcher(input, init));
  vi.mocked(loadHttp).mockResolvedValue({ fetch: shellFetch } as never);
  return shellFetch;
}

/** A page outside the desktop program: the loader rejects as the shell's loaders do. */
export function withoutShell() {
  vi.mocked(loadHttp).mockRejectedValue(
    new Error("Cannot load the shell's http module: the desktop shell is not available"),
  );
}

/**
 * The sample site for a whole test file, and before each test: its log and rules reset, storage empty,
 * the site as the API address, HTTP through the shell's stand-in and the page's log lines silenced.
 */
export function useSampleSite(options: SiteOptions = {}): SampleSite {
  const site = serverOfFile(() => startSite(options));
  beforeEach(() => {
    site.control.reset();
    localStorage.clear();
    saveApiBaseUrl(site.url);
    useShellHttp();
    vi.spyOn(console, 'log').mockImplementation(() => {});
  });
  return site;
}

export const lastRequest = (site: SampleSite) => site.control.requests().at(-1)!;
