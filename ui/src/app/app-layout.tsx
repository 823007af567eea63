import { useEffect, useState, type CSSProperties } from 'react';
import { useI18n } from '../core/i18n/i18n-provider';
import { brandGradient, toRgbaString } from '../core/theme/colors';
import { useTheme } from '../core/theme/theme-provider';
import { ToastContainer } from '../core/toast/toast-container';
import { cn } from '../core/ui/cn';
import { TabBackdropProvider } from '../core/ui/tab-backdrop';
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
  // The window behind the layout, as it shows for a moment where a resize runs ahead of it.
  useEffect(() => {
    document.documentElement.style.backgroundColor = pageColor;
  }, [pageColor]);
  const blurred = glassEffect || imageStyle !== undefined;
  const [backdrop, setBackdrop] = useState<string | null>(null);

  return (
    <div data-testid="app-layout" className="relative flex h-dvh flex-col overflow-hidden" style={pageStyle}>
      {imageStyle && (
        <div
          data-testid="background-veil"
          aria-hidden="true"
          className="pointer-events-none fixed inset-0"
          style={{ backgroundColor: toRgbaString(colorRegions.background), opacity: (100 - backgroundOpacity) / 100 }}
        />
      )}

      {/* Over the top of the scrolling area rather than in it: it spans the window, the scroll
          bar's end included, and what scrolls passes behind it. Its right padding is the bar's
          width (index.css), so its row lines up with the pages below. */}
      <header
        className={cn(
          'absolute inset-x-0 top-0 z-40 border-b pr-[10px] border-gray-200/70 shadow-sm dark:border-gray-700/60',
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
                backgroundImage: brandGradient(colorRegions),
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

      {/* The page's one scrolling area, every tab's, its bar at the window's edge. The padding is
          the header and its border; the page's backdrop, when it has one, lies under the bar too.
          On the monitor tab the scroll padding keeps a control that takes the focus clear of
          the floating start button. */}
      <div
        data-testid="app-scroll"
        className={cn(
          'app-scroll relative flex min-h-0 flex-1 scroll-smooth flex-col overflow-y-scroll pt-[calc(4rem+1px)]',
          activeTab === 'monitor' && 'scroll-pb-20',
          backdrop,
        )}
      >
        <main className="flex flex-1 flex-col">
          <div data-testid="monitor-page" className={activeTab === 'monitor' ? 'flex flex-1 flex-col' : 'hidden'}>
            <MonitorPage />
          </div>
          {activeTab !== 'monitor' && (
            <div data-tab-page={activeTab} className="flex flex-1 flex-col">
              <TabBackdropProvider value={setBackdrop}>
                <ActivePage tab={activeTab} />
              </TabBackdropProvider>
            </div>
          )}
        </main>
      </div>

      <LoginModal />
      <ToastContainer />
    </div>
  );
}
