// A test file's own sample site and update host, started once for its tests and closed after them.
import { test, type Page } from '@playwright/test';
import { startSampleSite, type SampleSite } from '../../tools/sample-site/site.mjs';
import { startSampleUpdate, type SampleUpdate } from '../../tools/sample-update/server.mjs';
import { SERVER_LIFETIME_MS } from '../test-timeouts';

export interface SampleHosts {
  site: SampleSite;
  host: SampleUpdate;
}

/** The hosts, filled in before the file's first test; its tests run in order, one page at a time. */
export function useSampleHosts(siteOptions: Parameters<typeof startSampleSite>[0]): SampleHosts {
  const hosts = {} as SampleHosts;
  test.describe.configure({ mode: 'serial' });
  test.beforeAll(async () => {
    hosts.site = await startSampleSite({ ...siteOptions, lifetimeMs: SERVER_LIFETIME_MS });
    hosts.host = await startSampleUpdate({ lifetimeMs: SERVER_LIFETIME_MS });
  });
  test.afterEach(async ({ page }) => {
    await page.unrouteAll({ behavior: 'ignoreErrors' });
  });
  test.afterAll(async () => {
    await hosts.site?.close();
    await hosts.host?.close();
  });
  return hosts;
}

/** The page's update manifest comes from the sample update host. */
export async function routeManifestTo(page: Page, host: SampleUpdate) {
  await page.route('**/tamel-server-clients/update.json', async (route) => {
    await route.fulfill({ response: await route.fetch({ url: host.manifestUrl }) });
  });
}
