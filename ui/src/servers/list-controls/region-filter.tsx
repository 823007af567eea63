import { memo } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { cn } from '../../core/ui/cn';
import { REGION_OPTIONS, type RegionOption } from './filter-options';
import { FlagIcon, GlobeIcon, LayersIcon } from './icons';

const REGION_ICONS: Record<RegionOption['icon'], typeof GlobeIcon> = {
  layers: LayersIcon,
  flag: FlagIcon,
  globe: GlobeIcon,
};

export const RegionFilter = memo(function RegionFilter() {
  const { selectedRegion, setSelectedRegion } = useAppStore();
  const { t } = useI18n();
  return (
    <div role="group" className="flex items-center gap-1 rounded-xl bg-gray-100 p-1 dark:bg-gray-800">
      {REGION_OPTIONS.map((option) => {
        const Icon = REGION_ICONS[option.icon];
        const chosen = option.value === selectedRegion;
        return (
          <button
            key={option.value}
            type="button"
            aria-pressed={chosen}
            // Chosen again on purpose: the store clears the category on every region choice.
            onClick={() => setSelectedRegion(option.value)}
            className={cn(
              'flex h-8 items-center gap-1.5 rounded-lg px-3 text-sm font-medium',
              chosen
                ? 'bg-white text-blue-600 shadow-sm dark:bg-gray-700 dark:text-blue-300'
                : 'text-gray-600 hover:text-gray-900 dark:text-gray-400 dark:hover:text-gray-100',
            )}
          >
            <Icon />
            {t[option.label]}
          </button>
        );
      })}
    </div>
  );
});
