/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { availableParallelism } from 'node:os';
import { basename } from 'node:path';
import { scaled } from './test-timeouts';
import { elementOnlyReset } from './scripts/element-only-reset';

// Addresses come from the native build so the page and the program agree on them.
// Unit tests get closed loopback ports, so a request a test forgot to stub never leaves the machine.
const TESTING = process.env.VITEST !== undefined;
const SITE_URL = process.env.VORN_SITE_URL ?? (TESTING ? 'http://127.0.0.1:9' : 'https://servers.vorn.example');
const FORUM_URL = process.env.VORN_FORUM_URL ?? (TESTING ? 'http://127.0.0.1:7' : 'https://forum.vorn.example');
const UPDATE_URL = process.env.VORN_UPDATE_URL ?? (TESTING ? 'http://127.0.0.1:13' : 'https://update.vorn.example');

function moduleBaseName(id: string | null): string | undefined {
  return id ? basename(id).replace(/\.[cm]?[jt]sx?$/, '') : undefined;
}

export default defineConfig({
  plugins: [react(), tailwindcss()],
  css: { postcss: { plugins: [elementOnlyReset] } },
  define: {
    __SITE_URL__: JSON.stringify(SITE_URL),
    __FORUM_URL__: JSON.stringify(FORUM_URL),
    __UPDATE_URL__: JSON.stringify(UPDATE_URL),
  },
  server: { port: 5173, strictPort: true },
  // The build is embedded as eight files (page shell, bundle, style sheet, five service modules);
  // scripts/check-build.mjs refuses any other shape.
  build: {
    // A second build (the demo's, with its own site address) goes to a folder of its own.
    outDir: process.env.VORN_UI_OUT_DIR ?? 'dist',
    emptyOutDir: true,
    cssCodeSplit: false,
    // Whatever the page imports (images, fonts) rides inside the bundle rather than as a file of its own.
    assetsInlineLimit: () => true,
    sourcemap: false,
    copyPublicDir: false,
    // A service module is announced by a module-preload link of its own before it is imported.
    modulePreload: {
      resolveDependencies: (file, deps, { hostType }) => (hostType === 'js' && deps.length === 0 ? [file] : deps),
    },
    rolldownOptions: {
      output: {
        // A module file keeps its own name ("event-<hash>.js"); a folder's index stays "index-<hash>.js".
        chunkFileNames: (chunk) => `assets/${moduleBaseName(chunk.facadeModuleId) ?? chunk.name}-[hash].js`,
        assetFileNames: (asset) =>
          asset.names.some((name) => name.endsWith('.css'))
            ? 'assets/index-[hash][extname]'
            : 'assets/[name]-[hash][extname]',
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    restoreMocks: true,
    setupFiles: ['src/test-setup.ts'],
    // A loaded machine (CI beside other builds) must slow the tests down, not fail them.
    testTimeout: scaled(20_000),
    // Vitest keeps a core for itself, which on two cores runs the files one at a time.
    maxWorkers: Math.max(2, availableParallelism() - 1),
  },
});
