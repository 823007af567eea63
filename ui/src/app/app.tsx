import { I18nProvider } from '../core/i18n/i18n-provider';
import { UserProvider } from '../accounts';
import { AppProvider } from '../core/store/app-store';
import { ThemeProvider } from '../core/theme/theme-provider';
import { UpdateProvider } from '../update';
import { AppLayout } from './app-layout';
import { StateSaveNotice } from './state-save-notice';

// Outermost first: translations, theme, forum account, app store, update check.
export function App() {
  return (
    <I18nProvider>
      <ThemeProvider>
        <UserProvider>
          <AppProvider>
            <StateSaveNotice />
            <UpdateProvider>
              <AppLayout />
            </UpdateProvider>
          </AppProvider>
        </UserProvider>
      </ThemeProvider>
    </I18nProvider>
  );
}
