// A short in-memory record of what the page did, shown on the settings page's log tab.
// The list is replaced on every change, so a snapshot stays valid until the next one.

export type LogLevel = 'info' | 'warn' | 'error';

export interface LogEntry {
  id: number;
  timestamp: number;
  level: LogLevel;
  tag: string;
  message: string;
}

export const MAX_LOG_ENTRIES = 20;

type Listener = () => void;

let entries: readonly LogEntry[] = [];
let nextId = 1;
const listeners = new Set<Listener>();

// A failing listener must not make the request or join being logged fail, nor keep the others uninformed.
function notify(): void {
  for (const listener of [...listeners]) {
    try {
      listener();
    } catch (error) {
      console.error('[Log] A log listener failed:', error);
    }
  }
}

export function appendLog(level: LogLevel, tag: string, message: string): void {
  const entry: LogEntry = { id: nextId++, timestamp: Date.now(), level, tag, message };
  const next = [...entries, entry];
  entries = next.length > MAX_LOG_ENTRIES ? next.slice(next.length - MAX_LOG_ENTRIES) : next;
  notify();
}

export const logInfo = (tag: string, message: string): void => appendLog('info', tag, message);
export const logWarn = (tag: string, message: string): void => appendLog('warn', tag, message);
export const logError = (tag: string, message: string): void => appendLog('error', tag, message);

export function getLogEntries(): readonly LogEntry[] {
  return entries;
}

export function clearLog(): void {
  entries = [];
  notify();
}

/** Pairs with `getLogEntries` as an external store for React's `useSyncExternalStore`. */
export function subscribeLog(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
