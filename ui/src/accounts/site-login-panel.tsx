// Shown while the site account is signed out: one button per login provider.
import { useI18n } from '../core/i18n/i18n-provider';
import { toRgbaString } from '../core/theme/colors';
import { useTheme } from '../core/theme/theme-provider';
import { cn } from '../core/ui/cn';
import { LOGIN_PROVIDERS, type LoginProvider } from './login-providers';
import { PROVIDER_MARKS } from './provider-marks';

const PROVIDER_STYLE: Record<LoginProvider, { className: string; color?: string }> = {
  steam: { className: 'text-white hover:brightness-125 dark:ring-1 dark:ring-white/15', color: '#171a21' },
  vorn: { className: 'text-white hover:brightness-110', color: '#e74c3c' },
  google: {
    className:
      'border border-gray-300 bg-white text-gray-800 hover:bg-gray-50 dark:border-gray-600 dark:bg-gray-700 dark:text-gray-100 dark:hover:bg-gray-600',
  },
  discord: { className: 'text-white hover:brightness-110', color: '#5865F2' },
};

export interface SiteLoginPanelProps {
  loggingIn: boolean;
  onLogin: (provider: LoginProvider) => void;
}

function StarMark() {
  return (
    <svg aria-hidden="true" viewBox="0 0 24 24" className="h-8 w-8" fill="currentColor">
      <path d="M12 2.8l2.8 5.8 6.4.9-4.6 4.5 1.1 6.3L12 17.3l-5.7 3 1.1-6.3-4.6-4.5 6.4-.9z" />
    </svg>
  );
}

export function SiteLoginPanel({ loggingIn, onLogin }: SiteLoginPanelProps) {
  const { t } = useI18n();
  const { colorRegions } = useTheme();
  return (
    <section className="flex flex-1 items-center justify-center px-4 py-12">
      <div
        data-testid="site-login-panel"
        className="w-full max-w-md rounded-2xl border border-gray-200/70 p-8 text-center shadow-xl dark:border-gray-700/60"
        style={{ backgroundColor: toRgbaString(colorRegions.sidebar) }}
      >
        <div
          className="mx-auto mb-5 flex h-16 w-16 items-center justify-center rounded-full text-white shadow-lg"
          style={{ backgroundColor: toRgbaString(colorRegions.primary) }}
        >
          <StarMark />
        </div>
        <h2 className="text-2xl font-bold" style={{ color: toRgbaString(colorRegions.text) }}>
          {t.cloudFavorites}
        </h2>
        <p className="mt-2 text-sm text-gray-600 dark:text-gray-300">{t.cloudFavoritesDesc}</p>
        <p className="mt-5 mb-3 text-xs font-semibold tracking-wide text-gray-500 uppercase dark:text-gray-400">
          {t.loginChooseProvider}
        </p>
        <div className="flex flex-col gap-2.5">
          {LOGIN_PROVIDERS.map(({ key, label }) => {
            const Mark = PROVIDER_MARKS[key];
            const style = PROVIDER_STYLE[key];
            return (
              <button
                key={key}
                type="button"
                data-provider={key}
                disabled={loggingIn}
                onClick={() => onLogin(key)}
                className={cn(
                  'flex h-11 w-full items-center justify-center gap-2.5 rounded-xl text-sm font-semibold shadow-sm transition disabled:cursor-not-allowed disabled:opacity-60',
                  style.className,
                )}
                style={style.color ? { backgroundColor: style.color } : undefined}
              >
                <Mark />
                <span>{loggingIn ? '...' : t[label]}</span>
              </button>
            );
          })}
        </div>
        {loggingIn && (
          <p
            role="status"
            className="mt-4 animate-pulse text-sm text-blue-600 dark:text-blue-400"
          >{`⏳ ${t.syncFavoritesHint}`}</p>
        )}
        <p className="mt-6 text-xs text-gray-400 dark:text-gray-500">{t.syncFavoritesHint}</p>
      </div>
    </section>
  );
}
