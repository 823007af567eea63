// The core of the shell's page interface: the command bridge, called through commands.ts.
// The desktop program injects `window.__VORN_IPC__` at document start, in its main window only.

export interface ShellBridge {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  // Called by the program to hand an event to the page (see core-events.ts).
  emitEvent?(event: string, payloadJson: string): void;
}

declare global {
  interface Window {
    __VORN_IPC__?: ShellBridge;
  }
}

export function bridge(): ShellBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__VORN_IPC__;
}

/** True inside the desktop program's main window. */
export function isShellAvailable(): boolean {
  return bridge() !== undefined;
}
