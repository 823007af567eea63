import { COLOR_REGION_NAMES, DARK_COLOR_REGIONS, isRgbaColor, regionsFor, type ColorRegions } from './colors';

export interface ThemeSettings {
  darkMode: boolean;
  colorRegions: ColorRegions;
  /** Empty, or the chosen image as a data URL. */
  backgroundImage: string;
  /** Visibility of the background image in percent. */
  backgroundOpacity: number;
  glassEffect: boolean;
}

export const DEFAULT_THEME_SETTINGS: ThemeSettings = {
  darkMode: true,
  colorRegions: DARK_COLOR_REGIONS,
  backgroundImage: '',
  backgroundOpacity: 100,
  glassEffect: false,
};

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Overlays what was stored on the defaults; a region missing from the store takes the stored mode's default. */
export function parseThemeSettings(text: string): ThemeSettings {
  const stored: unknown = JSON.parse(text);
  if (!isRecord(stored)) throw new TypeError('stored theme is not an object');

  const darkMode = typeof stored.darkMode === 'boolean' ? stored.darkMode : DEFAULT_THEME_SETTINGS.darkMode;
  const colorRegions: ColorRegions = { ...regionsFor(darkMode) };
  if (isRecord(stored.colorRegions)) {
    for (const name of COLOR_REGION_NAMES) {
      const color = stored.colorRegions[name];
      if (isRgbaColor(color)) colorRegions[name] = { r: color.r, g: color.g, b: color.b, a: color.a };
    }
  }
  return {
    darkMode,
    colorRegions,
    backgroundImage:
      typeof stored.backgroundImage === 'string' ? stored.backgroundImage : DEFAULT_THEME_SETTINGS.backgroundImage,
    // The settings slider's range; outside it the veil would hide the image or vanish.
    backgroundOpacity:
      typeof stored.backgroundOpacity === 'number' && stored.backgroundOpacity >= 10 && stored.backgroundOpacity <= 100
        ? stored.backgroundOpacity
        : DEFAULT_THEME_SETTINGS.backgroundOpacity,
    glassEffect: typeof stored.glassEffect === 'boolean' ? stored.glassEffect : DEFAULT_THEME_SETTINGS.glassEffect,
  };
}

/** The stored text as settings; text that does not parse is none, with a console line. */
export function decodeThemeSettings(text: string): ThemeSettings | undefined {
  try {
    return parseThemeSettings(text);
  } catch (error) {
    console.error('Failed to load theme settings:', error);
    return undefined;
  }
}

export function systemPrefersDark(): boolean {
  return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-color-scheme: dark)').matches;
}
