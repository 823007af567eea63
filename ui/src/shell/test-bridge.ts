// A stand-in for the program's bridge in unit tests: records calls and answers them from a table.

import type { ShellBridge } from './core';
import { SHELL_EVENT_DOM_NAME } from './core-events';

export interface RecordedCall {
  cmd: string;
  args: Record<string, unknown>;
}

export type Answerer = (cmd: string, args: Record<string, unknown>) => unknown;

// The program's bridge script delivers events exactly so.
function emitEvent(event: string, payloadJson: string): void {
  let payload: unknown;
  try {
    payload = JSON.parse(payloadJson);
  } catch {
    payload = null;
  }
  window.dispatchEvent(new CustomEvent(SHELL_EVENT_DOM_NAME, { detail: { event, payload } }));
}

export function installTestBridge(answer: Answerer = () => null, { withEmitEvent = true } = {}): RecordedCall[] {
  const calls: RecordedCall[] = [];
  const bridge: ShellBridge = {
    invoke(cmd, args = {}) {
      calls.push({ cmd, args });
      try {
        return Promise.resolve(answer(cmd, args));
      } catch (error) {
        return Promise.reject(error);
      }
    },
  };
  if (withEmitEvent) bridge.emitEvent = emitEvent;
  window.__VORN_IPC__ = bridge;
  return calls;
}

export function removeTestBridge(): void {
  delete window.__VORN_IPC__;
}
