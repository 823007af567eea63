// Test helper: the desktop program as the page sees it through its bridge. HTTP goes out for real
// (to loopback servers standing in for the forum and the site), the credential file lives in memory,
// and events are handed to the page the way the program hands them.
import { decodeBase64, encodeBase64 } from './http/base64';
import { installTestBridge, type RecordedCall } from './test-bridge';

export interface StoredFile {
  steamid64: string;
  securecode: string;
}

export interface DesktopOptions {
  /** Address prefixes the program's HTTP service sends elsewhere, e.g. the forum's root to a loopback server. */
  hosts?: Record<string, string>;
  /** The credential file at start; 'foreign' is one sealed on another device. */
  file?: StoredFile | 'foreign' | null;
  /** Answers (or rejections, as thrown strings) for other commands. */
  commands?: Record<string, (args: Record<string, unknown>) => unknown>;
  /** Sits in front of the HTTP service: may answer itself, or hold a request and `send` it later. */
  http?: (args: Record<string, unknown>, send: () => Promise<unknown>) => unknown;
}

export const FOREIGN_FILE_TEXT = 'Decryption failed - credentials may be corrupted or from another device';

function rewrite(url: string, hosts: Record<string, string>): string {
  for (const [from, to] of Object.entries(hosts)) if (url.startsWith(from)) return to + url.slice(from.length);
  return url;
}

async function shellFetch(args: Record<string, unknown>, hosts: Record<string, string>) {
  const body = typeof args.body === 'string' ? decodeBase64(args.body) : undefined;
  let response: Response;
  try {
    response = await fetch(rewrite(String(args.url), hosts), {
      method: String(args.method),
      headers: args.headers as [string, string][],
      body: body as Uint8Array<ArrayBuffer> | undefined,
    });
  } catch (error) {
    // The service rejects with its own text, a plain string.
    throw `error sending request: ${(error as Error).message}`;
  }
  return {
    status: response.status,
    statusText: response.statusText,
    url: String(args.url),
    headers: [...response.headers.entries()],
    body: encodeBase64(new Uint8Array(await response.arrayBuffer())),
  };
}

export function installDesktop({ hosts = {}, file = null, commands = {}, http }: DesktopOptions = {}) {
  let stored: StoredFile | 'foreign' | null = file;
  const none = { steamid64: null, securecode: null };
  const builtIn: Record<string, (args: Record<string, unknown>) => unknown> = {
    has_stored_credentials: () => stored !== null,
    load_credentials: () => {
      if (stored === null) return { success: false, message: '未找到保存的凭据', ...none };
      if (stored === 'foreign') throw FOREIGN_FILE_TEXT;
      return { success: true, message: '凭据加载成功', ...stored };
    },
    save_credentials: (args) => {
      stored = { steamid64: String(args.steamid64), securecode: String(args.securecode) };
      return { success: true, message: '凭据已安全保存', steamid64: args.steamid64, securecode: null };
    },
    clear_credentials: () => {
      stored = null;
      return { success: true, message: '凭据已清除', ...none };
    },
    'plugin:http|fetch': (args) => (http ? http(args, () => shellFetch(args, hosts)) : shellFetch(args, hosts)),
    'plugin:event|listen': () => null,
    'plugin:event|unlisten': () => null,
    'plugin:opener|open_url': () => null,
  };
  const calls: RecordedCall[] = installTestBridge((cmd, args) => {
    const answer = commands[cmd] ?? builtIn[cmd];
    if (!answer) throw `Command ${cmd} not found`;
    return answer(args);
  });
  return {
    calls,
    /** The calls of one command, in order. */
    callsOf: (cmd: string) => calls.filter((c) => c.cmd === cmd).map((c) => c.args),
    storedFile: () => stored,
    setStoredFile: (next: StoredFile | 'foreign' | null) => {
      stored = next;
    },
    /** What the program does for an event: hand its payload to the page as JSON text. */
    emit: (event: string, payload: unknown) => window.__VORN_IPC__!.emitEvent!(event, JSON.stringify(payload)),
  };
}
