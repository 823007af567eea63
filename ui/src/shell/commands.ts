// The contract across the bridge: every native command and every shell service call the page
// makes, with the JSON keys the native side reads and the answer it gives. Calls go through
// `invokeCommand` and `callService` only; command-contract.test.ts holds the command names and
// keys against the native command table, and the service keys against the permission table.
//
//   const info = await invokeCommand('query_server_a2s', { ip: '10.0.0.5', port: '27015' });
//   const path = await callService('plugin:dialog|save', { title: null, defaultPath: 'a.json', filters: [] });
//
// Types only, apart from the two calls: the service keys must stay out of the main bundle (each
// lives in its own on-demand module).

import { bridge } from './core';

/** A command or service that reads no arguments; the page sends `{}`. */
export type NoArguments = Record<string, never>;

/** The native query's record; keys in the order the native side writes them. */
export interface ServerInfo {
  success: boolean;
  error: string | null;
  ip: string;
  port: string;
  name: string;
  map_name: string;
  game: string;
  players: number;
  max_players: number;
  bots: number;
  real_players: number;
  server_type: string;
  environment: string;
  password: boolean;
  vac: boolean;
  version: string;
}

/** The answer of the credential commands. */
export interface CredentialResult {
  success: boolean;
  message: string;
  steamid64?: string | null;
  securecode?: string | null;
}

/**
 * The program's commands. Every argument is a text; keys in the order the native side takes them.
 * Commands the page does not call today are listed all the same: they are part of the surface.
 */
export interface Commands {
  query_server_a2s: { args: { ip: string; port: string }; result: ServerInfo };
  write_text_file: { args: { path: string; contents: string }; result: null };
  save_credentials: { args: { steamid64: string; securecode: string }; result: CredentialResult };
  load_credentials: { args: NoArguments; result: CredentialResult };
  has_stored_credentials: { args: NoArguments; result: boolean };
  clear_credentials: { args: NoArguments; result: CredentialResult };
  get_device_fingerprint: { args: NoArguments; result: string };
  open_steam_login: { args: { loginUrl: string }; result: null };
  open_forum_window: { args: NoArguments; result: null };
  open_checkin_page: { args: NoArguments; result: null };
  open_url_in_browser_window: { args: { windowLabel: string; url: string; title: string }; result: null };
  close_window: { args: { windowLabel: string }; result: null };
  open_forum_with_login: { args: { uid: string; auth: string }; result: null };
  forum_navigate: { args: { url: string }; result: null };
  forum_reload: { args: NoArguments; result: null };
  forum_go_back: { args: NoArguments; result: null };
  forum_go_forward: { args: NoArguments; result: null };
  forum_get_url: { args: NoArguments; result: string };
  /** "" when there is no file. */
  load_monitor_data: { args: NoArguments; result: string };
  save_monitor_data: { args: { data: string }; result: null };
}

export type MessageKind = 'info' | 'warning' | 'error';

export interface DialogFilter {
  name: string;
  /** Extensions without the dot, e.g. "json". */
  extensions: string[];
}

interface QuestionArgs {
  message: string;
  title: string | null;
  kind: MessageKind | null;
  okLabel: string | null;
  cancelLabel: string | null;
}

export interface FetchArgs {
  method: string;
  url: string;
  headers: [string, string][];
  /** Standard, padded Base64; null for none. */
  body: string | null;
  connectTimeout: number | null;
  /** Milliseconds for the whole exchange; null: the program's default. */
  timeout: number | null;
  redirect: RequestRedirect | null;
}

export interface FetchAnswer {
  status: number;
  statusText: string;
  headers: [string, string][];
  url: string;
  /** Standard, padded Base64. */
  body: string;
}

/**
 * The shell's services the page calls, by key ("plugin:<group>|<command>"). Absent and null
 * arguments mean the same to the services; the page sends null. Answers are checked on arrival
 * where a wrong one would do harm.
 */
export interface Services {
  'plugin:dialog|message': {
    args: { message: string; title: string | null; kind: MessageKind | null; okLabel: string | null };
    result: null;
  };
  'plugin:dialog|ask': { args: QuestionArgs; result: boolean };
  'plugin:dialog|confirm': { args: QuestionArgs; result: boolean };
  'plugin:dialog|open': {
    args: {
      title: string | null;
      defaultPath: string | null;
      filters: DialogFilter[];
      multiple: boolean;
      directory: boolean;
    };
    result: string | string[] | null;
  };
  'plugin:dialog|save': {
    args: { title: string | null; defaultPath: string | null; filters: DialogFilter[] };
    result: string | null;
  };
  'plugin:event|listen': { args: { event: string }; result: null };
  'plugin:event|unlisten': { args: { event: string; eventId: number }; result: null };
  'plugin:event|emit': { args: { event: string; payload: unknown }; result: null };
  'plugin:event|emit_to': { args: { target: string; event: string; payload: unknown }; result: null };
  'plugin:http|fetch': { args: FetchArgs; result: FetchAnswer };
  /** null while the user has not decided. */
  'plugin:notification|is_permission_granted': { args: NoArguments; result: boolean | null };
  'plugin:notification|request_permission': { args: NoArguments; result: string };
  'plugin:notification|notify': { args: { title: string; body: string | null; icon: string | null }; result: null };
  'plugin:opener|open_url': { args: { url: string }; result: null };
  'plugin:process|exit': { args: { code: number }; result: null };
  'plugin:process|restart': { args: NoArguments; result: null };
}

// Rejects with the native side's error text (a plain string), or with an Error outside the shell.
function send<T>(key: string, args: object): Promise<T> {
  const b = bridge();
  if (!b) return Promise.reject(new Error('desktop shell not available'));
  return b.invoke(key, args as Record<string, unknown>) as Promise<T>;
}

/** Calls one of the program's commands. */
export function invokeCommand<K extends keyof Commands>(
  name: K,
  args: Commands[K]['args'],
): Promise<Commands[K]['result']> {
  return send(name, args);
}

/** Calls a shell service. */
export function callService<K extends keyof Services>(
  key: K,
  args: Services[K]['args'],
): Promise<Services[K]['result']> {
  return send(key, args);
}
