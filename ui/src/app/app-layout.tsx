import { useEffect, type CSSProperties } from 'react';
import { useI18n } from '../core/i18n/i18n-provider';
import { toRgbaString } from '../core/theme/colors';
import { useTheme } from '../core/theme/theme-provider';
import { ToastContainer } from '../core/toast/toast-container';
import { cn } from '../core/ui/cn';
import { backgroundImageStyle } from './background-style';
import { LoginModal, SteamClientSwitch, UserMenu } from './header-slots';
import { TabBar } from './tab-bar';
import { CheckInPage, CloudFavoritesPage, ForumPage, HomePage, MonitorPage, SettingsPage } from './tab-pages';
import type { TabId } from './tabs';
import { useActiveTab } from './use-active-tab';

function ActivePage({ tab }: { tab: TabId }) {
  switch (tab) {
    case 'favorites':
      return <CloudFavoritesPage />;
    case 'forum':
      return <ForumPage />;
    case 'checkin':
      return <CheckInPage />;
    case 'settings':
      return <SettingsPage />;
    default:
      return <HomePage />;
  }
}

export function AppLayout() {
  const { colorRegions, backgroundImage, backgroundOpacity, glassEffect } = useTheme();
  const { t, language } = useI18n();
  const { activeTab, setActiveTab } = useActiveTab();

  const imageStyle = backgroundImageStyle(backgroundImage);
  const pageColor = toRgbaString(colorRegions.background);
  const pageStyle: CSSProperties = imageStyle ?? { backgroundColor: pageColor };
  // The scroll bar's gutter lies beside the layout, on the root: it shows the page colour too.
  useEffect(() => {
    document.documentElement.style.backgroundColor = pageColor;
  }, [pageColor]);
  const blurred = glassEffect || imageStyle !== undefined;

  return (
    <div data-testid="app-layout" className="relative flex min-h-screen flex-col" style={pageStyle}>
      {imageStyle && (
        <div
          data-testid="background-veil"
          aria-hidden="true"
          className="pointer-events-none fixed inset-0"
          style={{ backgroundColor: toRgbaString(colorRegions.background), opacity: (100 - backgroundOpacity) / 100 }}
        />
      )}

      <div className="relative flex min-h-screen flex-col">
        <header
          className={cn(
            'sticky top-0 z-40 border-b border-gray-200/70 shadow-sm dark:border-gray-700/60',
            blurred && 'backdrop-blur-xl',
          )}
          style={{ backgroundColor: toRgbaString(colorRegions.header) }}
        >
          <div className="mx-auto grid h-16 max-w-[80rem] grid-cols-[minmax(0,1fr)_auto_minmax(0,1fr)] items-center gap-4 px-4 max-lg:grid-cols-[auto_minmax(0,1fr)_auto] max-lg:gap-3 lg:px-6">
            <div className="flex min-w-0 items-center gap-3">
              <div
                aria-hidden="true"
                className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl text-lg font-bold text-white shadow-md"
                style={{
                  backgroundImage: `linear-gradient(135deg, ${toRgbaString(colorRegions.primary)} 0%, ${toRgbaString(colorRegions.secondary)} 100%)`,
                }}
              >
                V
              </div>
              <div className="hidden min-w-0 min-[1240px]:block">
                <h1
                  className="truncate text-base leading-tight font-bold"
                  style={{ color: toRgbaString(colorRegions.text) }}
                >
                  {t.appName}
                </h1>
                <p className="truncate text-xs text-gray-500 dark:text-gray-400">{t.appSubtitle}</p>
              </div>
            </div>

            <div className="flex min-w-0 justify-center">
              <TabBar activeTab={activeTab} onTabChange={setActiveTab} />
            </div>

            <div className="flex shrink-0 items-center justify-end gap-2">
              <UserMenu />
              {language === 'zh-CN' && <SteamClientSwitch t={t} />}
            </div>
          </div>
        </header>

        <main className="flex flex-1 flex-col">
          <div data-testid="monitor-page" className={activeTab === 'monitor' ? 'flex flex-1 flex-col' : 'hidden'}>
            <MonitorPage />
          </div>
          {activeTab !== 'monitor' && (
            <div data-tab-page={activeTab} className="flex flex-1 flex-col">
              <ActivePage tab={activeTab} />
            </div>
          )}
        </main>
      </div>

      <LoginModal />
      <ToastContainer />
    </div>
  );
}
