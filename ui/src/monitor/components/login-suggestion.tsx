// The suggestion to sign in to the site account, so the rule editor can offer cloud favourites.
import type { ReactNode } from 'react';
import type { Translations } from '../../core/i18n/en';
import { cn } from '../../core/ui/cn';
import { GoogleMark, MonitorIcons } from './monitor-icons';
import type { LoginProvider } from '../hooks/use-site-login';

const PROVIDER_BUTTONS: ReadonlyArray<{
  provider: LoginProvider;
  label: keyof Translations;
  className: string;
  icon: () => ReactNode;
}> = [
  {
    provider: 'steam',
    label: 'loginWithSteam',
    className: 'bg-[#171a21] text-white hover:brightness-125',
    icon: () => <MonitorIcons.Steam />,
  },
  {
    provider: 'vorn',
    label: 'loginWithVorn',
    className: 'bg-[#e74c3c] text-white hover:brightness-110',
    icon: () => <MonitorIcons.Globe />,
  },
  {
    provider: 'google',
    label: 'loginWithGoogle',
    className:
      'border border-gray-300 bg-white text-gray-800 hover:bg-gray-50 dark:border-gray-600 dark:bg-gray-700 dark:text-gray-100 dark:hover:bg-gray-600',
    icon: () => <GoogleMark />,
  },
  {
    provider: 'discord',
    label: 'loginWithDiscord',
    className: 'bg-[#5865F2] text-white hover:brightness-110',
    icon: () => <MonitorIcons.Discord />,
  },
];

export function LoginSuggestion({
  t,
  loggingIn,
  onLogin,
  onClose,
}: {
  t: Translations;
  loggingIn: boolean;
  onLogin: (provider: LoginProvider) => void;
  onClose: () => void;
}) {
  return (
    <section
      data-testid="monitor-login-suggestion"
      className="relative rounded-2xl border border-amber-200 bg-amber-50/90 p-5 dark:border-amber-500/30 dark:bg-amber-500/10"
    >
      <button
        type="button"
        aria-label={t.cancel}
        title={t.cancel}
        onClick={onClose}
        className="absolute top-3 right-3 rounded-lg p-1 text-amber-700 hover:bg-amber-100 dark:text-amber-300 dark:hover:bg-amber-500/20"
      >
        <MonitorIcons.Close />
      </button>
      <div className="flex items-start gap-3 pr-8">
        <span aria-hidden="true" className="text-xl leading-none">
          💡
        </span>
        <div className="min-w-0">
          <h2 className="font-semibold text-amber-900 dark:text-amber-200">{t.monitorLoginSuggested}</h2>
          <p className="mt-1 text-sm text-amber-800/90 dark:text-amber-200/80">{t.monitorLoginSuggestedDesc}</p>
        </div>
      </div>
      <div className="mt-4 flex flex-wrap gap-2">
        {PROVIDER_BUTTONS.map(({ provider, label, className, icon }) => (
          <button
            key={provider}
            type="button"
            disabled={loggingIn}
            onClick={() => onLogin(provider)}
            className={cn(
              'inline-flex h-9 items-center gap-2 rounded-lg px-3.5 text-sm font-medium shadow-sm disabled:cursor-not-allowed disabled:opacity-60',
              className,
            )}
          >
            {icon()}
            <span>{loggingIn ? '...' : t[label]}</span>
          </button>
        ))}
      </div>
      {loggingIn && (
        <p className="mt-3 animate-pulse text-sm text-amber-800 dark:text-amber-200">⏳ {t.syncFavoritesHint}</p>
      )}
    </section>
  );
}
