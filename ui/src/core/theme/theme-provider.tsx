import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useState,
  type ReactNode,
} from 'react';
import { regionsFor, type ColorRegionName, type RgbaColor } from './colors';
import { SETTINGS } from '../settings/registry';
import { readSetting, writeSetting } from '../settings/setting';
import { DEFAULT_THEME_SETTINGS, systemPrefersDark, type ThemeSettings } from './theme-settings';

export interface ThemeStore extends ThemeSettings {
  setDarkMode: (darkMode: boolean) => void;
  setColorRegion: (region: ColorRegionName, color: RgbaColor) => void;
  setBackgroundImage: (image: string) => void;
  setBackgroundOpacity: (percent: number) => void;
  setGlassEffect: (on: boolean) => void;
  resetTheme: () => void;
  resetColorRegion: (region: ColorRegionName) => void;
}

const ThemeContext = createContext<ThemeStore | null>(null);

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [settings, setSettings] = useState<ThemeSettings>(() => readSetting(SETTINGS.theme));

  // Before the first paint, so a dark start never shows light colours fading out.
  useLayoutEffect(() => {
    document.documentElement.classList.toggle('dark', settings.darkMode);
  }, [settings.darkMode]);

  useEffect(() => {
    // A full store (a large background image) keeps the last stored settings.
    writeSetting(SETTINGS.theme, settings);
  }, [settings]);

  const setDarkMode = useCallback((darkMode: boolean) => {
    setSettings((s) => {
      const defaults = regionsFor(darkMode);
      return {
        ...s,
        darkMode,
        colorRegions: {
          ...s.colorRegions,
          header: defaults.header,
          sidebar: defaults.sidebar,
          background: defaults.background,
          text: defaults.text,
        },
      };
    });
  }, []);

  const setColorRegion = useCallback((region: ColorRegionName, color: RgbaColor) => {
    setSettings((s) => ({ ...s, colorRegions: { ...s.colorRegions, [region]: color } }));
  }, []);

  const resetColorRegion = useCallback((region: ColorRegionName) => {
    setSettings((s) => ({ ...s, colorRegions: { ...s.colorRegions, [region]: regionsFor(s.darkMode)[region] } }));
  }, []);

  const setBackgroundImage = useCallback((backgroundImage: string) => {
    setSettings((s) => ({ ...s, backgroundImage }));
  }, []);

  const setBackgroundOpacity = useCallback((backgroundOpacity: number) => {
    setSettings((s) => ({ ...s, backgroundOpacity }));
  }, []);

  const setGlassEffect = useCallback((glassEffect: boolean) => {
    setSettings((s) => ({ ...s, glassEffect }));
  }, []);

  const resetTheme = useCallback(() => {
    const darkMode = systemPrefersDark();
    setSettings({ ...DEFAULT_THEME_SETTINGS, darkMode, colorRegions: regionsFor(darkMode) });
  }, []);

  const value = useMemo<ThemeStore>(
    () => ({
      ...settings,
      setDarkMode,
      setColorRegion,
      setBackgroundImage,
      setBackgroundOpacity,
      setGlassEffect,
      resetTheme,
      resetColorRegion,
    }),
    [
      settings,
      setDarkMode,
      setColorRegion,
      setBackgroundImage,
      setBackgroundOpacity,
      setGlassEffect,
      resetTheme,
      resetColorRegion,
    ],
  );

  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}

export function useTheme(): ThemeStore {
  const store = useContext(ThemeContext);
  if (!store) throw new Error('useTheme must be used within a ThemeProvider');
  return store;
}
