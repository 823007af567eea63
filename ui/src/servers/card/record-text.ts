// The name and map a view shows. Records the page builds itself (a local favourite that has not
// answered, a cloud favourite) carry empty texts there, which read like any missing key.
import type { ServerRecord } from '../../core/records/server-record';

export const UNKNOWN_SERVER_NAME = 'Unknown Server';
export const UNKNOWN_MAP_NAME = 'Unknown';

function firstText(server: ServerRecord, keys: readonly string[], fallback: string): string {
  for (const key of keys) {
    const value = server[key];
    if (typeof value === 'string' && value !== '') return value;
  }
  return fallback;
}

export const shownName = (server: ServerRecord): string => firstText(server, ['name', 'Name'], UNKNOWN_SERVER_NAME);
export const shownMap = (server: ServerRecord): string => firstText(server, ['map_name', 'Map'], UNKNOWN_MAP_NAME);
