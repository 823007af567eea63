/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

// Addresses come from the native build so the page and the program agree on them.
const SITE_URL = process.env.VORN_SITE_URL ?? 'https://servers.vorn.example';
const FORUM_URL = process.env.VORN_FORUM_URL ?? 'https://forum.vorn.example';
const UPDATE_URL = process.env.VORN_UPDATE_URL ?? 'https://update.vorn.example';

export default defineConfig({
  plugins: [react(), tailwindcss()],
  define: {
    __SITE_URL__: JSON.stringify(SITE_URL),
    __FORUM_URL__: JSON.stringify(FORUM_URL),
    __UPDATE_URL__: JSON.stringify(UPDATE_URL),
  },
  server: { port: 5173, strictPort: true },
  build: { outDir: 'dist', emptyOutDir: true },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    restoreMocks: true,
  },
});
