// One look at the update host's manifest. The shell's HTTP service is tried first; any failure of
// that road sends the same request with the page's own fetch.
import { APP_VERSION, CLIENT_USER_AGENT } from '../core/api/config';
import { fetchWithTimeout } from '../core/api/timed-fetch';
import { loadHttp } from '../shell/services';
import { compareVersions } from './compare-versions';
import { readUpdateInfo, UPDATE_MANIFEST_URL, type UpdateCheckResult } from './update-info';

/** A host that takes longer than this on a road counts as unreachable there, so no check waits for ever. */
export const UPDATE_CHECK_TIMEOUT_MS = 10_000;

export interface CheckOptions {
  timeoutMs?: number;
}

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === 'string' ? error : '';
}

async function fetchManifest(timeoutMs: number): Promise<Response> {
  try {
    const http = await loadHttp();
    return await http.fetch(UPDATE_MANIFEST_URL, {
      method: 'GET',
      headers: { 'User-Agent': CLIENT_USER_AGENT, 'X-Client-Version': APP_VERSION, 'Cache-Control': 'no-cache' },
      timeout: timeoutMs,
    });
  } catch (error) {
    console.info('[Update] Shell HTTP path failed, using the page fetch:', messageOf(error));
  }
  return fetchWithTimeout(
    UPDATE_MANIFEST_URL,
    { method: 'GET', headers: { 'X-Client-Version': APP_VERSION, 'Cache-Control': 'no-cache' } },
    timeoutMs,
  );
}

const failed = (error: string): UpdateCheckResult => ({ hasUpdate: false, currentVersion: APP_VERSION, error });

/** Never rejects: every failure ends as a result with an `error` text. */
export async function checkForUpdate(options: CheckOptions = {}): Promise<UpdateCheckResult> {
  const timeoutMs = options.timeoutMs ?? UPDATE_CHECK_TIMEOUT_MS;
  try {
    const response = await fetchManifest(timeoutMs);
    if (!response.ok) return failed(`Failed to check for updates: HTTP ${response.status}`);
    const body: unknown = JSON.parse(await response.text());
    const info = readUpdateInfo(body);
    if (!info) return failed('Invalid update info: missing version');
    const hasUpdate = compareVersions(info.version, APP_VERSION) > 0;
    if (info.min_version !== undefined && compareVersions(APP_VERSION, info.min_version) < 0) info.mandatory = true;
    return hasUpdate
      ? { hasUpdate, updateInfo: info, currentVersion: APP_VERSION }
      : { hasUpdate, currentVersion: APP_VERSION };
  } catch (error) {
    const message = messageOf(error);
    console.error('[Update] Failed to check for updates:', message);
    return failed(`Failed to check for updates: ${message || 'Unknown error'}`);
  }
}
