// @vitest-environment node
// The window paints its first pixels natively, before the page has loaded: in the colour the page
// then paints, read where the page keeps its theme, or the start flashes.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { SETTINGS } from '../settings/registry';
import { DARK_COLOR_REGIONS, LIGHT_COLOR_REGIONS } from './colors';
import { DEFAULT_THEME_SETTINGS } from './theme-settings';

const NATIVE = readFileSync(
  fileURLToPath(new URL('../../../../src/app/theme_background.hpp', import.meta.url)),
  'utf8',
);

function nativeColour(name: string): number[] {
  const found = new RegExp(`${name}\\s*\\{\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)\\s*\\}`).exec(NATIVE);
  if (!found) throw new Error(`theme_background.hpp has no ${name}`);
  return found.slice(1).map(Number);
}

describe("the main window's first colour", () => {
  it.each([
    ['DARK_PAGE_BACKGROUND', DARK_COLOR_REGIONS],
    ['LIGHT_PAGE_BACKGROUND', LIGHT_COLOR_REGIONS],
  ])("%s is that mode's page background", (name, regions) => {
    const { r, g, b, a } = regions.background;
    expect(nativeColour(name)).toEqual([r, g, b]);
    expect(a).toBe(1);
  });

  it('starts as the default theme does, and reads the key the page keeps its theme under', () => {
    expect(DEFAULT_THEME_SETTINGS.colorRegions).toBe(DARK_COLOR_REGIONS);
    expect(/THEME_STORAGE_KEY\s*=\s*"([^"]+)"/.exec(NATIVE)?.[1]).toBe(SETTINGS.theme.key);
  });
});
