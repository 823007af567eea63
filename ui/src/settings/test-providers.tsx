// Test helper: the settings page inside every provider it reads, as the app nests them.
import { render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { vi } from 'vitest';
import { I18nProvider } from '../core/i18n/i18n-provider';
import { AppProvider, useAppStore, type AppStore } from '../core/store/app-store';
import { ThemeProvider } from '../core/theme/theme-provider';
import { UpdateProvider } from '../update';
import { SettingsPage } from './settings-page';
import { SETTINGS } from '../core/settings/registry';

export function renderSettings({ language = 'en', ui = (<SettingsPage />) as ReactElement } = {}) {
  if (language) localStorage.setItem(SETTINGS.language.key, language);
  let store: AppStore | undefined;
  function Probe() {
    store = useAppStore();
    return null;
  }
  const view = render(
    <I18nProvider>
      <ThemeProvider>
        <AppProvider>
          <UpdateProvider>
            <Probe />
            {ui}
          </UpdateProvider>
        </AppProvider>
      </ThemeProvider>
    </I18nProvider>,
  );
  return { ...view, store: () => store! };
}

const realFetch = globalThis.fetch.bind(globalThis);

/**
 * The page's own fetch reaches loopback only, so a request to a configured address (the update
 * check 1.5 s after start) fails here instead of leaving the machine. Call it before any stand-in
 * for the shell's HTTP service that forwards to the page's fetch.
 */
export function keepFetchOnLoopback() {
  return vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => {
    const url = new URL(input instanceof Request ? input.url : String(input));
    if (['127.0.0.1', 'localhost', '[::1]'].includes(url.hostname)) return realFetch(input, init);
    return Promise.reject(new TypeError(`Failed to fetch ${url.origin}: not a loopback address`));
  });
}
