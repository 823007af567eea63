// A stand-in for the program's bridge in unit tests: records calls and answers them from a table.

import type { ShellBridge } from './core';

export interface RecordedCall {
  cmd: string;
  args: Record<string, unknown>;
}

export type Answerer = (cmd: string, args: Record<string, unknown>) => unknown;

export function installTestBridge(answer: Answerer = () => null): RecordedCall[] {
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
  window.__VORN_IPC__ = bridge;
  return calls;
}

export function removeTestBridge(): void {
  delete window.__VORN_IPC__;
}
