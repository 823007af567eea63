// The page's one way to query a game server live: address validation and the native query
// command, which always ends in a ServerInfo record, never in a rejection.
//
//   const address = parseServerAddress(' 10.0.0.5 : 27015 ');   // { ip: '10.0.0.5', port: '27015' }
//   if (address) {
//     const info = await queryServerA2s(address.ip, address.port);
//     if (info.success) show(info.name);
//   }

import { invokeCommand, type ServerInfo } from '../shell/commands';
import { isShellAvailable } from '../shell/core';

export type { ServerInfo } from '../shell/commands';

export interface ServerAddress {
  ip: string;
  port: string;
}

export const NOT_IN_DESKTOP_SHELL = 'Vorn desktop shell runtime not available — A2S query requires the desktop app';

const HOSTNAME_PATTERN = /^[a-zA-Z0-9]([a-zA-Z0-9-]*[a-zA-Z0-9])?(\.[a-zA-Z0-9]([a-zA-Z0-9-]*[a-zA-Z0-9])?)*$/;

/** True when the page runs inside the desktop program, whose bridge it then can call. */
export function isDesktopRuntime(): boolean {
  return isShellAvailable();
}

/** Four dot-separated parts, each the canonical decimal text of 0 to 255. */
export function isIpv4Address(text: string): boolean {
  const parts = text.split('.');
  return (
    parts.length === 4 &&
    parts.every((part) => {
      if (!/^[0-9]+$/.test(part)) return false;
      const value = Number(part);
      return value <= 255 && String(value) === part;
    })
  );
}

export function isValidHostname(text: string): boolean {
  return text.length > 0 && text.length <= 253 && HOSTNAME_PATTERN.test(text);
}

/**
 * Host and port of "host:port", both trimmed and kept as written, or null.
 * The port check uses Number(), so "27015.5", "1e3" and "0x10" pass here and fail natively.
 */
export function parseServerAddress(text: string): ServerAddress | null {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  const parts = trimmed.split(':');
  if (parts.length !== 2) return null;
  const ip = parts[0].trim();
  const port = parts[1].trim();
  if (ip === '' || port === '') return null;
  const portNumber = Number(port);
  if (Number.isNaN(portNumber) || portNumber < 1 || portNumber > 65535) return null;
  if (!isIpv4Address(ip) && !isValidHostname(ip)) return null;
  return { ip, port };
}

export function failedQueryResult(ip: string, port: string, error: string): ServerInfo {
  return {
    success: false,
    error,
    ip,
    port,
    name: '',
    map_name: '',
    game: '',
    players: 0,
    max_players: 0,
    bots: 0,
    real_players: 0,
    server_type: '',
    environment: '',
    password: false,
    vac: false,
    version: '',
  };
}

/** One live query; resolves with the native record, or a failure record, and never rejects. */
export async function queryServerA2s(ip: string, port: string): Promise<ServerInfo> {
  if (!isDesktopRuntime()) return failedQueryResult(ip, port, NOT_IN_DESKTOP_SHELL);
  try {
    return await invokeCommand('query_server_a2s', { ip, port });
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    console.error('[A2S] Query failed:', message);
    return failedQueryResult(ip, port, message);
  }
}
