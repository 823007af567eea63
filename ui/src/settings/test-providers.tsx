// Test helper: the settings page inside every provider it reads, as the app nests them.
import { render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { I18nProvider, LANGUAGE_STORAGE_KEY } from '../core/i18n/i18n-provider';
import { AppProvider, useAppStore, type AppStore } from '../core/store/app-store';
import { ThemeProvider } from '../core/theme/theme-provider';
import { UpdateProvider } from '../update/update-provider';
import { SettingsPage } from './settings-page';

export function renderSettings({ language = 'en', ui = <SettingsPage /> as ReactElement } = {}) {
  if (language) localStorage.setItem(LANGUAGE_STORAGE_KEY, language);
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
