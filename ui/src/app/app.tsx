import { I18nProvider } from '../core/i18n/i18n-provider';
import { AppProvider } from '../core/store/app-store';
import { ThemeProvider } from '../core/theme/theme-provider';
import { AppLayout } from './app-layout';

// Outermost first: translations, theme, forum account, app store, update check.
// FIXME: UserProvider (between ThemeProvider and AppProvider) and UpdateProvider (inside
// AppProvider) join the chain when their stores land.
export function App() {
  return (
    <I18nProvider>
      <ThemeProvider>
        <AppProvider>
          <AppLayout />
        </AppProvider>
      </ThemeProvider>
    </I18nProvider>
  );
}
