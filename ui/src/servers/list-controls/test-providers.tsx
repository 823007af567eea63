// Test helper: a view inside the translation and app-store providers, with the store at hand.
import { render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { I18nProvider } from '../../core/i18n/i18n-provider';
import { AppProvider, useAppStore, type AppStore } from '../../core/store/app-store';
import { SETTINGS } from '../../core/settings/registry';

export function renderWithStore(ui: ReactElement, { language = 'en' } = {}) {
  localStorage.setItem(SETTINGS.language.key, language);
  const seen: AppStore[] = [];
  function Probe() {
    seen.push(useAppStore());
    return null;
  }
  const result = render(
    <I18nProvider>
      <AppProvider>
        <Probe />
        {ui}
      </AppProvider>
    </I18nProvider>,
  );
  return {
    ...result,
    store: () => seen[seen.length - 1],
    /** Every distinct value a store field took, in order. */
    history: <K extends keyof AppStore>(key: K) =>
      seen.map((s) => s[key]).filter((v, i, all) => i === 0 || v !== all[i - 1]),
  };
}
