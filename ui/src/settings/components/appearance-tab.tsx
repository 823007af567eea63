import { useId, useRef, type ChangeEvent } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useTheme } from '../../core/theme/theme-provider';
import { Button } from '../../core/ui/button';
import { SwitchRow } from './controls';
import { SettingsIcons } from './settings-icons';

const IMAGE_DATA_URL = /^data:image\//i;

export function AppearanceTab() {
  const { t } = useI18n();
  const {
    darkMode,
    glassEffect,
    backgroundImage,
    backgroundOpacity,
    setDarkMode,
    setGlassEffect,
    setBackgroundImage,
    setBackgroundOpacity,
    resetTheme,
  } = useTheme();
  const chooser = useRef<HTMLInputElement>(null);
  const opacityId = useId();
  const hasImage = backgroundImage !== '';

  // No size limit: a large image shows for this run even when storage cannot hold it.
  const chooseBackgroundImage = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    if (!file || !file.type.startsWith('image/')) return;
    const reader = new FileReader();
    reader.onload = () => {
      if (typeof reader.result === 'string' && IMAGE_DATA_URL.test(reader.result)) setBackgroundImage(reader.result);
    };
    reader.onerror = () => console.error('Failed to read background image:', reader.error);
    reader.readAsDataURL(file);
  };

  const clearBackgroundImage = () => {
    setBackgroundImage('');
    if (chooser.current) chooser.current.value = '';
  };

  return (
    <div className="flex flex-col gap-4">
      <SwitchRow
        icon={darkMode ? <SettingsIcons.Moon /> : <SettingsIcons.Sun />}
        title={t.darkMode}
        description={t.darkModeDesc}
        checked={darkMode}
        onChange={() => setDarkMode(!darkMode)}
        tone="violet"
      />
      <SwitchRow
        icon={<SettingsIcons.Glass />}
        title={t.glassEffect}
        description={t.glassEffectDesc}
        checked={glassEffect}
        onChange={() => setGlassEffect(!glassEffect)}
        tone="violet"
      />

      <div className="flex flex-col gap-3 rounded-xl border border-gray-200 bg-gray-50/70 px-4 py-4 dark:border-gray-700 dark:bg-gray-900/40">
        <p className="flex items-center gap-2 text-sm font-medium text-gray-900 dark:text-white">
          <SettingsIcons.Image className="h-5 w-5 text-gray-500 dark:text-gray-400" />
          {t.backgroundImage}
        </p>
        <input
          ref={chooser}
          type="file"
          accept="image/*"
          className="hidden"
          data-testid="background-chooser"
          onChange={chooseBackgroundImage}
        />
        <div className="flex flex-wrap gap-2">
          <button
            type="button"
            onClick={() => chooser.current?.click()}
            className="inline-flex h-10 flex-1 items-center justify-center gap-2 rounded-lg border-2 border-dashed border-gray-300 px-4 text-sm font-medium text-gray-600 hover:border-violet-400 hover:text-violet-600 dark:border-gray-600 dark:text-gray-300 dark:hover:border-violet-400 dark:hover:text-violet-300"
          >
            <SettingsIcons.Image />
            {hasImage ? t.changeImage : t.selectImage}
          </button>
          {hasImage && (
            <Button variant="secondary" onClick={clearBackgroundImage}>
              <SettingsIcons.Trash />
              {t.clearBackground}
            </Button>
          )}
        </div>
        {hasImage && IMAGE_DATA_URL.test(backgroundImage) && (
          <img
            src={backgroundImage}
            alt="Background preview"
            className="h-32 w-full rounded-lg object-cover ring-1 ring-black/5 dark:ring-white/10"
          />
        )}
        {hasImage && (
          <div>
            <label htmlFor={opacityId} className="mb-1 block text-sm text-gray-700 dark:text-gray-300">
              {`${t.backgroundOpacity}: ${backgroundOpacity}%`}
            </label>
            <input
              id={opacityId}
              type="range"
              min={10}
              max={100}
              value={backgroundOpacity}
              onChange={(e) => setBackgroundOpacity(Number(e.target.value))}
              className="w-full accent-violet-600"
            />
          </div>
        )}
      </div>

      <Button variant="secondary" className="w-full" onClick={resetTheme}>
        <SettingsIcons.Refresh />
        {t.resetAppearance}
      </Button>
    </div>
  );
}
