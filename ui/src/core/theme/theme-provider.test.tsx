import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DARK_COLOR_REGIONS, LIGHT_COLOR_REGIONS, toRgbaString } from './colors';
import { ThemeProvider, useTheme } from './theme-provider';
import type { ThemeSettings } from './theme-settings';
import { SETTINGS } from '../settings/registry';

function emulateSystemScheme(dark: boolean) {
  window.matchMedia = vi.fn().mockImplementation((query: string) => ({
    matches: dark && query === '(prefers-color-scheme: dark)',
    media: query,
    addEventListener: () => {},
    removeEventListener: () => {},
  })) as unknown as typeof window.matchMedia;
}

function Probe() {
  const theme = useTheme();
  return (
    <div>
      <output data-testid="dark">{String(theme.darkMode)}</output>
      <output data-testid="primary">{toRgbaString(theme.colorRegions.primary)}</output>
      <output data-testid="header">{toRgbaString(theme.colorRegions.header)}</output>
      <output data-testid="text">{toRgbaString(theme.colorRegions.text)}</output>
      <output data-testid="accent">{toRgbaString(theme.colorRegions.accent)}</output>
      <output data-testid="image">{theme.backgroundImage}</output>
      <output data-testid="glass">{String(theme.glassEffect)}</output>
      <output data-testid="opacity">{String(theme.backgroundOpacity)}</output>
      <button onClick={() => theme.setColorRegion('primary', { r: 1, g: 2, b: 3, a: 0.5 })}>primary</button>
      <button onClick={() => theme.setDarkMode(!theme.darkMode)}>toggle</button>
      <button onClick={() => theme.setBackgroundImage('data:image/png;base64,AAAA')}>image</button>
      <button onClick={() => theme.setGlassEffect(true)}>glass</button>
      <button onClick={() => theme.resetColorRegion('primary')}>reset primary</button>
      <button onClick={() => theme.resetTheme()}>reset</button>
    </div>
  );
}

const shown = (id: string) => screen.getByTestId(id).textContent;
const stored = (): ThemeSettings => JSON.parse(localStorage.getItem(SETTINGS.theme.key) ?? 'null');

function renderProbe() {
  return render(
    <ThemeProvider>
      <Probe />
    </ThemeProvider>,
  );
}

beforeEach(() => {
  localStorage.clear();
  document.documentElement.className = '';
});

const originalMatchMedia = window.matchMedia;

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  window.matchMedia = originalMatchMedia;
});

describe('ThemeProvider', () => {
  it('starts dark with the dark regions and stores them', () => {
    renderProbe();
    expect(shown('dark')).toBe('true');
    expect(shown('header')).toBe(toRgbaString(DARK_COLOR_REGIONS.header));
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    expect(stored().colorRegions).toEqual(DARK_COLOR_REGIONS);
  });

  it('keeps a changed primary colour across a mode switch and resets the mode colours', async () => {
    const user = userEvent.setup();
    renderProbe();
    await user.click(screen.getByRole('button', { name: 'primary' }));
    await user.click(screen.getByRole('button', { name: 'toggle' }));
    expect(shown('dark')).toBe('false');
    expect(shown('primary')).toBe('rgba(1, 2, 3, 0.5)');
    expect(shown('header')).toBe(toRgbaString(LIGHT_COLOR_REGIONS.header));
    expect(shown('text')).toBe(toRgbaString(LIGHT_COLOR_REGIONS.text));
    expect(stored().colorRegions.background).toEqual(LIGHT_COLOR_REGIONS.background);
    expect(document.documentElement.classList.contains('dark')).toBe(false);

    await user.click(screen.getByRole('button', { name: 'reset primary' }));
    expect(shown('primary')).toBe(toRgbaString(LIGHT_COLOR_REGIONS.primary));
  });

  it.each([
    [false, { header: { r: 1, g: 1, b: 1, a: 1 } }, LIGHT_COLOR_REGIONS.text, 'rgba(1, 1, 1, 1)'],
    [
      undefined,
      { text: { r: 9, g: 9, b: 9, a: 1 } },
      { r: 9, g: 9, b: 9, a: 1 },
      toRgbaString(DARK_COLOR_REGIONS.header),
    ],
  ])('fills regions missing from a stored theme (dark mode %s)', (darkMode, regions, text, header) => {
    localStorage.setItem(SETTINGS.theme.key, JSON.stringify({ darkMode, colorRegions: regions }));
    renderProbe();
    expect(shown('text')).toBe(toRgbaString(text));
    expect(shown('header')).toBe(header);
    expect(shown('accent')).toBe(toRgbaString({ r: 59, g: 130, b: 246, a: 1 }));
  });

  it.each(['{not json', 'null', '42', '[1,2]'])('falls back to the defaults for a stored value of %s', (text) => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem(SETTINGS.theme.key, text);
    renderProbe();
    expect(shown('dark')).toBe('true');
    expect(consoleError).toHaveBeenCalledWith('Failed to load theme settings:', expect.anything());
  });

  it.each([
    ['a channel above 255', { r: 256, g: 0, b: 0, a: 1 }],
    ['a negative channel', { r: 0, g: -1, b: 0, a: 1 }],
    ['an opacity above 1', { r: 0, g: 0, b: 0, a: 90 }],
    ['a channel as text', { r: '10', g: 0, b: 0, a: 1 }],
    ['a missing opacity', { r: 0, g: 0, b: 0 }],
  ])('takes the default for a stored region with %s', (_case, color) => {
    localStorage.setItem(
      SETTINGS.theme.key,
      JSON.stringify({ colorRegions: { primary: color, text: { r: 1, g: 2, b: 3, a: 0 } } }),
    );
    renderProbe();
    expect(shown('primary')).toBe(toRgbaString(DARK_COLOR_REGIONS.primary));
    expect(shown('text')).toBe('rgba(1, 2, 3, 0)');
  });

  it.each([
    [10, '10'],
    [100, '100'],
    [55, '55'],
    [0, '100'],
    [9, '100'],
    [250, '100'],
    ['50', '100'],
  ])('reads a stored background visibility of %j as %s', (backgroundOpacity, opacity) => {
    localStorage.setItem(SETTINGS.theme.key, JSON.stringify({ backgroundOpacity }));
    renderProbe();
    expect(shown('opacity')).toBe(opacity);
  });

  it('ignores a stored region that is no colour', () => {
    localStorage.setItem(SETTINGS.theme.key, JSON.stringify({ colorRegions: { primary: 'red', header: null } }));
    renderProbe();
    expect(shown('primary')).toBe(toRgbaString(DARK_COLOR_REGIONS.primary));
    expect(shown('header')).toBe(toRgbaString(DARK_COLOR_REGIONS.header));
  });

  it.each([
    [false, 'false', LIGHT_COLOR_REGIONS],
    [true, 'true', DARK_COLOR_REGIONS],
  ])('resets to the system scheme (system dark %s)', async (systemDark, dark, regions) => {
    const user = userEvent.setup();
    emulateSystemScheme(systemDark);
    renderProbe();
    await user.click(screen.getByRole('button', { name: 'primary' }));
    await user.click(screen.getByRole('button', { name: 'image' }));
    await user.click(screen.getByRole('button', { name: 'glass' }));
    await user.click(screen.getByRole('button', { name: 'reset' }));
    expect(shown('dark')).toBe(dark);
    expect(shown('primary')).toBe(toRgbaString(regions.primary));
    expect(shown('header')).toBe(toRgbaString(regions.header));
    expect(shown('image')).toBe('');
    expect(shown('glass')).toBe('false');
    expect(stored()).toEqual({
      darkMode: systemDark,
      colorRegions: regions,
      backgroundImage: '',
      backgroundOpacity: 100,
      glassEffect: false,
    });
  });

  it('keeps running with new settings when they cannot be stored', async () => {
    const user = userEvent.setup();
    renderProbe();
    const before = localStorage.getItem(SETTINGS.theme.key);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('quota', 'QuotaExceededError');
    });
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    await user.click(screen.getByRole('button', { name: 'image' }));
    expect(shown('image')).toBe('data:image/png;base64,AAAA');
    expect(consoleError).toHaveBeenCalledWith('Failed to save theme settings:', expect.anything());
    vi.mocked(Storage.prototype.setItem).mockRestore();
    expect(localStorage.getItem(SETTINGS.theme.key)).toBe(before);
  });

  it('refuses use outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Probe />)).toThrow('useTheme must be used within a ThemeProvider');
  });
});
