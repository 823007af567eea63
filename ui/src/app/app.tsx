import { I18nProvider } from '../core/i18n/i18n-provider';
import { AppProvider } from '../core/store/app-store';
import { ThemeProvider } from '../core/theme/theme-provider';
import { UpdateProvider } from '../update/update-provider';
import { AppLayout } from './app-layout';

// Outermost first: translations, theme, forum account, app store, update check.
// FIXME: UserProvider (between ThemeProvider and AppProvider) joins the chain when its store lands.
export function App() {
  return (
    <I18nProvider>
      <ThemeProvider>
        <AppProvider>
          <UpdateProvider>
            <AppLayout />
          </UpdateProvider>
        </AppProvider>
      </ThemeProvider>
    </I18nProvider>
  );
}
