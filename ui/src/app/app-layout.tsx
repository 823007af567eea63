import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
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
  const { colorRegions, backgroundImage, backgroundOpacity, glassEffect, darkMode } = useTheme();
  const { t, language } = useI18n();
  const { activeTab, setActiveTab } = useActiveTab();

  const imageStyle = backgroundImageStyle(backgroundImage);
  const pageColor = toRgbaString(colorRegions.background);
  const headerColor = toRgbaString(colorRegions.header);
  const pageStyle: CSSProperties = imageStyle ?? { backgroundColor: pageColor };
  // The window's scroll bar lies beside the layout: its gutter shows the root's colour, and above
  // its track the header's (index.css).
  useLayoutEffect(() => {
    const root = document.documentElement.style;
    root.backgroundColor = pageColor;
    root.setProperty('--header-color', headerColor);
  }, [pageColor, headerColor]);
  const blurred = glassEffect || imageStyle !== undefined;

  // A tab that is picked opens at its top; the monitor tab keeps what takes the focus clear of its
  // floating button (index.css). Not at the start: the document is at its top, and a scroll would
  // lay the page out before the theme's dark class is on, so a dark start would fade in from light.
  const started = useRef(false);
  useLayoutEffect(() => {
    document.documentElement.dataset.tab = activeTab;
    if (started.current) window.scrollTo({ top: 0, behavior: 'instant' });
    started.current = true;
  }, [activeTab]);

  const [backdrop, setBackdrop] = useState<string | null>(null);
  const backdropLayer = useRef<HTMLDivElement>(null);
  // The bar's gutter shows the backdrop too: it gets the layer's gradient as painted, after the
  // theme's dark class is in place (a passive effect runs after every layout effect).
  useEffect(() => {
    const layer = backdropLayer.current;
    const root = document.documentElement.style;
    if (layer) root.setProperty('--tab-backdrop', getComputedStyle(layer).backgroundImage);
    else root.removeProperty('--tab-backdrop');
  }, [backdrop, darkMode]);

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
      {/* The window's size, the bar's gutter included, as the bar paints its part (index.css). */}
      {backdrop && (
        <div
          ref={backdropLayer}
          data-testid="tab-backdrop"
          aria-hidden="true"
          className={cn('pointer-events-none fixed top-0 left-0 h-screen w-screen', backdrop)}
        />
      )}

      {/* Over the window's top while the document scrolls behind it. */}
      <header
        className={cn(
          'fixed inset-x-0 top-0 z-40 h-(--header-height) border-b border-gray-200/70 shadow-sm dark:border-gray-700/60',
          blurred && 'backdrop-blur-xl',
        )}
        style={{ backgroundColor: headerColor }}
      >
        <div className="mx-auto grid h-full max-w-[80rem] grid-cols-[minmax(0,1fr)_auto_minmax(0,1fr)] items-center gap-4 px-4 max-lg:grid-cols-[auto_minmax(0,1fr)_auto] max-lg:gap-3 lg:px-6">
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

      <main className="relative flex flex-1 flex-col pt-(--header-height)">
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

      <LoginModal />
      <ToastContainer />
    </div>
  );
}
