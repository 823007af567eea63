import { useI18n } from '../core/i18n/i18n-provider';
import { cn } from '../core/ui/cn';
import { TABS, type TabId } from './tabs';

export interface TabBarProps {
  activeTab: TabId;
  onTabChange: (tab: TabId) => void;
}

export function TabBar({ activeTab, onTabChange }: TabBarProps) {
  const { t } = useI18n();
  return (
    <div
      role="tablist"
      className="flex items-center gap-1 rounded-xl bg-gray-100/80 p-1 ring-1 ring-black/5 dark:bg-gray-900/50 dark:ring-white/5"
    >
      {TABS.map(({ id, labelKey, Icon }) => {
        const active = id === activeTab;
        return (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={active}
            title={t[labelKey]}
            onClick={() => onTabChange(id)}
            className={cn(
              'flex items-center gap-1.5 rounded-lg px-3 py-1.5 text-sm font-medium whitespace-nowrap max-lg:gap-1 max-lg:px-2 max-lg:text-xs',
              active
                ? 'bg-white text-blue-600 shadow-sm dark:bg-gray-700 dark:text-blue-400'
                : 'text-gray-600 hover:bg-white/60 hover:text-gray-900 dark:text-gray-400 dark:hover:bg-gray-700/50 dark:hover:text-gray-100',
            )}
          >
            <Icon />
            <span>{t[labelKey]}</span>
          </button>
        );
      })}
    </div>
  );
}
