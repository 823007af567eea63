import { memo } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { cn } from '../../core/ui/cn';
import { GAME_TYPE_OPTIONS } from './filter-options';

export const GameTypeFilter = memo(function GameTypeFilter() {
  const { selectedGameType, setSelectedGameType } = useAppStore();
  const { t } = useI18n();
  return (
    <div role="group" className="flex items-center gap-1 rounded-xl bg-gray-100 p-1 dark:bg-gray-800">
      {GAME_TYPE_OPTIONS.map((option) => {
        const chosen = option.value === selectedGameType;
        return (
          <button
            key={option.value}
            type="button"
            aria-pressed={chosen}
            onClick={() => setSelectedGameType(option.value)}
            className={cn(
              'h-8 rounded-lg px-3 text-sm font-semibold',
              chosen
                ? cn('bg-gradient-to-r text-white shadow-sm', option.active)
                : 'text-gray-600 hover:text-gray-900 dark:text-gray-400 dark:hover:text-gray-100',
            )}
          >
            {t[option.label]}
          </button>
        );
      })}
    </div>
  );
});
