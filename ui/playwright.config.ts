import { defineConfig } from '@playwright/test';
import { scaled } from './test-timeouts';

// Debian's Chromium only; the built page is served by `vite preview` on loopback, on the port
// the test runner picked (VORN_PREVIEW_PORT), so that two runs on one machine do not meet.
const PREVIEW_PORT = Number(process.env.VORN_PREVIEW_PORT ?? 4173);

export default defineConfig({
  testDir: 'e2e',
  timeout: scaled(30_000),
  // A loaded machine slows the first render down: every wait stretches with the runner's factor.
  expect: { timeout: scaled(5_000) },
  retries: 0,
  workers: 2,
  reporter: [['list'], ['json', { outputFile: 'test-results/playwright.json' }]],
  use: {
    baseURL: `http://127.0.0.1:${PREVIEW_PORT}`,
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
  webServer: {
    command: `npx vite preview --host 127.0.0.1 --port ${PREVIEW_PORT} --strictPort`,
    url: `http://127.0.0.1:${PREVIEW_PORT}`,
    reuseExistingServer: false,
    timeout: scaled(30_000),
  },
});
