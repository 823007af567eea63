// Test helpers: the sample update host on loopback, reached through stand-ins for the shell's
// HTTP service and for the page's own fetch, both of which must ask for the manifest address.
import { vi } from 'vitest';
import { loadHttp } from '../shell/services';
import { startSampleUpdate, type SampleUpdate, type UpdateOptions } from '../../../tools/sample-update/server.mjs';
import { UPDATE_MANIFEST_URL } from './update-info';
import { SERVER_LIFETIME_MS } from '../../test-timeouts';

export type { SampleUpdate };

export function startUpdateHost(options: UpdateOptions = {}): Promise<SampleUpdate> {
  return startSampleUpdate({ lifetimeMs: SERVER_LIFETIME_MS, ...options });
}

const realFetch = globalThis.fetch.bind(globalThis);

function forward(host: SampleUpdate, input: string | URL | Request, init?: RequestInit): Promise<Response> {
  const url = String(input);
  if (url !== UPDATE_MANIFEST_URL) return Promise.reject(new TypeError(`unexpected address ${url}`));
  return realFetch(host.manifestUrl, init);
}

/** The shell's HTTP service as the desktop program offers it, pointed at the sample host. */
export function useShellHttp(host: SampleUpdate) {
  const shellFetch = vi.fn((input: string, init?: RequestInit) => forward(host, input, init));
  vi.mocked(loadHttp).mockResolvedValue({ fetch: shellFetch } as never);
  return shellFetch;
}

/** A shell HTTP service that is there but fails every request with its own text. */
export function useFailingShellHttp(text = 'connection refused') {
  const shellFetch = vi.fn(() => Promise.reject(text));
  vi.mocked(loadHttp).mockResolvedValue({ fetch: shellFetch } as never);
  return shellFetch;
}

/** A page outside the desktop program: the loader rejects as the shell's loaders do. */
export function withoutShell() {
  vi.mocked(loadHttp).mockRejectedValue(
    new Error("Cannot load the shell's http module: the desktop shell is not available"),
  );
}

/** The page's own fetch, pointed at the sample host. */
export function usePageFetch(host: SampleUpdate) {
  return vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => forward(host, input as string, init));
}
