import type { TranslationKey } from '../../core/i18n/en';
import { useI18n } from '../../core/i18n/i18n-provider';
import { ColorPicker } from '../../core/theme/color-picker';
import type { ColorRegionName } from '../../core/theme/colors';
import { useTheme } from '../../core/theme/theme-provider';
import { Button } from '../../core/ui/button';
import { SettingsIcons } from './settings-icons';

export const COLOR_REGION_ORDER: ReadonlyArray<{ region: ColorRegionName; labelKey: TranslationKey }> = [
  { region: 'primary', labelKey: 'primaryColor' },
  { region: 'secondary', labelKey: 'secondaryColor' },
  { region: 'accent', labelKey: 'accentColor' },
  { region: 'header', labelKey: 'headerColor' },
  { region: 'sidebar', labelKey: 'sidebarColor' },
  { region: 'background', labelKey: 'backgroundColor' },
  { region: 'text', labelKey: 'textColor' },
];

export function ColorsTab() {
  const { t } = useI18n();
  const { colorRegions, setColorRegion, resetColorRegion, resetTheme } = useTheme();
  return (
    <div className="flex flex-col gap-3">
      <div className="mb-1">
        <h3 className="flex items-center gap-2 text-base font-semibold text-gray-900 dark:text-white">
          <SettingsIcons.Palette className="h-5 w-5 text-violet-500" />
          {t.multiRegionPalette}
        </h3>
        <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">{t.multiRegionPaletteDesc}</p>
      </div>
      {COLOR_REGION_ORDER.map(({ region, labelKey }) => (
        <ColorPicker
          key={region}
          label={t[labelKey]}
          color={colorRegions[region]}
          onChange={(color) => setColorRegion(region, color)}
          onReset={() => resetColorRegion(region)}
        />
      ))}
      {/* Resets the whole appearance, background image and glass effect included. */}
      <Button variant="secondary" className="mt-2 w-full" onClick={resetTheme}>
        <SettingsIcons.Refresh />
        {t.resetAllColors}
      </Button>
    </div>
  );
}
