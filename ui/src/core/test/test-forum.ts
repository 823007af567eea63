// Test helper: the sample forum API for a whole test file, reached by real HTTP, and a clean page for each test.
import { cleanup, configure } from '@testing-library/react';
import { SERVER_LIFETIME_MS, scaled } from '../../../test-timeouts';
import { afterEach, beforeEach, vi } from 'vitest';
import { serverOfFile } from './server-of-file';
import { removeTestBridge } from '../../shell/test-bridge';
import { SAMPLE_ACCOUNT, startSampleForumApi } from '../../../../tools/sample-forum-api/forum-api.mjs';
import { SETTINGS } from '../settings/registry';

export interface SampleForumOptions {
  /** Whether the forum knows the sample account (else it knows none). */
  withAccount?: boolean;
  /** The page's language for each test; left unset, the page picks its own. */
  language?: string;
}

/**
 * Before each test: the forum reset, storage empty, and the page's log lines silenced but kept in
 * `consoleLines` (the current test's only). After each: the page unmounted and the bridge gone.
 */
export function useSampleForum({ withAccount = true, language }: SampleForumOptions = {}) {
  // Real HTTP on a machine shared with other test runs: generous limits, never timings.
  vi.setConfig({ testTimeout: scaled(20_000) });
  configure({ asyncUtilTimeout: scaled(5000) });

  const forum = serverOfFile(() => startSampleForumApi({ lifetimeMs: SERVER_LIFETIME_MS }));
  const consoleLines: unknown[][] = [];
  beforeEach(() => {
    forum.control.reset();
    if (withAccount) forum.control.setAccounts([SAMPLE_ACCOUNT]);
    localStorage.clear();
    if (language !== undefined) localStorage.setItem(SETTINGS.language.key, language);
    consoleLines.length = 0;
    for (const level of ['log', 'warn', 'error'] as const) {
      vi.spyOn(console, level).mockImplementation((...args: unknown[]) => {
        consoleLines.push(args);
      });
    }
  });
  afterEach(() => {
    cleanup();
    removeTestBridge();
  });
  return { forum, consoleLines };
}
