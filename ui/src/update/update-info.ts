// The update host's manifest and what a check makes of it.

export const UPDATE_MANIFEST_URL = `${__UPDATE_URL__}/tamel-server-clients/update.json`;

export interface UpdateInfo {
  version: string;
  min_version?: string;
  mandatory?: boolean;
  download_url?: string;
  release_date?: string;
  changelog?: string;
}

export interface UpdateCheckResult {
  hasUpdate: boolean;
  updateInfo?: UpdateInfo;
  currentVersion: string;
  error?: string;
}

const TEXT_FIELDS = ['min_version', 'download_url', 'release_date', 'changelog'] as const;

/**
 * The manifest's known fields, each kept only with the type it should have, so a field of the
 * wrong kind (an object where a text belongs) never reaches the dialog. Null without a version.
 */
export function readUpdateInfo(body: unknown): UpdateInfo | null {
  if (typeof body !== 'object' || body === null || Array.isArray(body)) return null;
  const fields = body as Record<string, unknown>;
  if (typeof fields.version !== 'string' || fields.version.trim() === '') return null;
  const info: UpdateInfo = { version: fields.version };
  for (const name of TEXT_FIELDS) {
    const value = fields[name];
    if (typeof value === 'string') info[name] = value;
  }
  if (typeof fields.mandatory === 'boolean') info.mandatory = fields.mandatory;
  return info;
}
