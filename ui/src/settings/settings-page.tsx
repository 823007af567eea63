import { useState, type ReactNode } from 'react';
import type { TranslationKey } from '../core/i18n/en';
import { useI18n } from '../core/i18n/i18n-provider';
import { cn } from '../core/ui/cn';
import { AppearanceTab } from './components/appearance-tab';
import { ColorsTab } from './components/colors-tab';
import { GeneralTab } from './components/general-tab';
import { LogsTab } from './components/logs-tab';
import { SettingsIcons } from './components/settings-icons';

type SubTab = 'general' | 'appearance' | 'colors' | 'logs';

const SUB_TABS: ReadonlyArray<{ id: SubTab; labelKey: TranslationKey; icon?: ReactNode }> = [
  { id: 'general', labelKey: 'generalSettings' },
  { id: 'appearance', labelKey: 'appearance' },
  { id: 'colors', labelKey: 'colorPalette', icon: <SettingsIcons.Palette /> },
  { id: 'logs', labelKey: 'operationLog', icon: <SettingsIcons.Clipboard /> },
];

function ActiveSubTab({ tab }: { tab: SubTab }) {
  switch (tab) {
    case 'appearance':
      return <AppearanceTab />;
    case 'colors':
      return <ColorsTab />;
    case 'logs':
      return <LogsTab />;
    default:
      return <GeneralTab />;
  }
}

export function SettingsPage() {
  const { t } = useI18n();
  const [tab, setTab] = useState<SubTab>('general');

  return (
    <section className="mx-auto flex w-full max-w-[56rem] flex-1 flex-col gap-5 px-4 py-6 lg:px-6">
      <div>
        <h2 className="text-2xl font-bold text-gray-900 dark:text-white">{t.settings}</h2>
        <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">{t.settingsDesc}</p>
      </div>

      <div
        role="tablist"
        aria-label={t.settings}
        className="grid grid-cols-4 gap-1 rounded-xl bg-gray-200/70 p-1 dark:bg-gray-800/70"
      >
        {SUB_TABS.map((entry) => (
          <button
            key={entry.id}
            type="button"
            role="tab"
            aria-selected={tab === entry.id}
            onClick={() => setTab(entry.id)}
            className={cn(
              'inline-flex h-10 min-w-0 items-center justify-center gap-2 rounded-lg px-2 text-sm font-medium',
              tab === entry.id
                ? 'bg-blue-600 text-white shadow-md'
                : 'text-gray-600 hover:bg-white/60 hover:text-gray-900 dark:text-gray-300 dark:hover:bg-gray-700/60 dark:hover:text-white',
            )}
          >
            {entry.icon}
            <span className="truncate">{t[entry.labelKey]}</span>
          </button>
        ))}
      </div>

      <div
        role="tabpanel"
        className="rounded-2xl bg-white/90 p-6 shadow-sm ring-1 ring-black/5 dark:bg-gray-800/80 dark:ring-white/10"
      >
        <ActiveSubTab tab={tab} />
      </div>

      <div className="pb-2 text-center text-xs text-gray-500 dark:text-gray-400">
        <p>{t.appVersion}</p>
        <p className="mt-0.5">{t.basedOn}</p>
      </div>
    </section>
  );
}
