// @vitest-environment node
// The window paints its first pixels natively, before the page has loaded: in the colour the page
// then paints, or the start flashes.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { DEFAULT_THEME_SETTINGS } from './theme-settings';

const MAIN_WINDOW = fileURLToPath(new URL('../../../../src/app/app_context.cpp', import.meta.url));

describe("the main window's first colour", () => {
  it("is the default theme's page background", () => {
    const found = /main\.background\s*=\s*shell::Colour\s*\{\s*(\d+),\s*(\d+),\s*(\d+)\s*\}/.exec(
      readFileSync(MAIN_WINDOW, 'utf8'),
    );
    expect(found, 'app_context.cpp gives the main window no background').not.toBeNull();
    const { r, g, b, a } = DEFAULT_THEME_SETTINGS.colorRegions.background;
    expect(found!.slice(1).map(Number)).toEqual([r, g, b]);
    expect(a).toBe(1);
  });
});
