import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider, useI18n } from '../core/i18n/i18n-provider';
import { ThemeProvider } from '../core/theme/theme-provider';
import { AppLayout } from './app-layout';
import { SETTINGS } from '../core/settings/registry';

function Counter({ name }: { name: string }) {
  const [count, setCount] = useState(0);
  return (
    <button type="button" onClick={() => setCount((c) => c + 1)}>
      {`${name} ${count}`}
    </button>
  );
}

function LanguagePicker() {
  const { setLanguage } = useI18n();
  return (
    <button type="button" onClick={() => setLanguage('zh-CN')}>
      pick zh-CN
    </button>
  );
}

vi.mock('./tab-pages', () => ({
  HomePage: () => (
    <>
      <Counter name="servers" />
      <LanguagePicker />
    </>
  ),
  CloudFavoritesPage: () => <Counter name="favorites" />,
  MonitorPage: () => <Counter name="monitor" />,
  ForumPage: () => <Counter name="forum" />,
  CheckInPage: () => <Counter name="checkin" />,
  SettingsPage: () => <Counter name="settings" />,
}));

vi.mock('./header-slots', () => ({
  UserMenu: () => <span data-testid="user-menu" />,
  SteamClientSwitch: ({ t }: { t: { steamInternational: string } }) => (
    <span data-testid="steam-switch">{t.steamInternational}</span>
  ),
  LoginModal: () => null,
}));

function renderLayout() {
  return render(
    <I18nProvider>
      <ThemeProvider>
        <AppLayout />
      </ThemeProvider>
    </I18nProvider>,
  );
}

const tab = (name: string) => screen.getByRole('tab', { name });
const click = (name: string) => fireEvent.click(screen.getByRole('button', { name: new RegExp(`^${name} \\d+$`) }));
const count = (name: string) =>
  screen.getByRole('button', { name: new RegExp(`^${name} \\d+$`), hidden: true }).textContent;

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem('vorn-language', 'en');
});

afterEach(cleanup);

describe('AppLayout', () => {
  it('starts on the servers tab with the six tabs in order', () => {
    renderLayout();
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual([
      'Servers',
      'Favorites',
      'Monitor',
      'Forum',
      'Check-in',
      'Settings',
    ]);
    expect(tab('Servers').getAttribute('aria-selected')).toBe('true');
    expect(count('servers')).toBe('servers 0');
  });

  it('keeps the monitor page mounted and hidden while other pages remount', () => {
    renderLayout();
    fireEvent.click(tab('Monitor'));
    click('monitor');
    click('monitor');
    expect(count('monitor')).toBe('monitor 2');

    fireEvent.click(tab('Settings'));
    expect(screen.getByTestId('monitor-page').className).toContain('hidden');
    expect(count('monitor')).toBe('monitor 2');
    click('settings');
    expect(count('settings')).toBe('settings 1');

    fireEvent.click(tab('Servers'));
    expect(screen.queryByRole('button', { name: /^settings/, hidden: true })).toBeNull();
    fireEvent.click(tab('Settings'));
    expect(count('settings')).toBe('settings 0');

    fireEvent.click(tab('Monitor'));
    expect(screen.getByTestId('monitor-page').className).not.toContain('hidden');
    expect(count('monitor')).toBe('monitor 2');
    expect(screen.queryByRole('button', { name: /^settings/, hidden: true })).toBeNull();
  });

  it('shows the Steam client switch only while the language is Simplified Chinese', () => {
    renderLayout();
    expect(screen.getByTestId('user-menu')).toBeTruthy();
    expect(screen.queryByTestId('steam-switch')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'pick zh-CN' }));
    expect(screen.getByTestId('steam-switch').textContent).toBe('Steam 国际版');
    expect(tab('服务器').getAttribute('aria-selected')).toBe('true');
  });

  it.each([
    [100, '0'],
    [10, '0.9'],
    [55, '0.45'],
  ])('veils a background image at visibility %d with opacity %s', (backgroundOpacity, opacity) => {
    localStorage.setItem(
      SETTINGS.theme.key,
      JSON.stringify({ backgroundImage: 'data:image/png;base64,iVBORw0KGgo=', backgroundOpacity }),
    );
    renderLayout();
    const layout = screen.getByTestId('app-layout');
    expect(layout.style.backgroundImage).toContain('data:image/png;base64,iVBORw0KGgo=');
    expect(layout.style.backgroundSize).toBe('cover');
    const veil = screen.getByTestId('background-veil');
    expect(veil.style.opacity).toBe(opacity);
    expect(veil.style.backgroundColor).toBe('rgb(17, 24, 39)');
  });

  it.each([
    ['neither glass nor image', {}, false],
    ['the glass effect', { glassEffect: true }, true],
    ['a background image', { backgroundImage: 'data:image/png;base64,iVBORw0KGgo=' }, true],
    ['a stored background that is no image', { backgroundImage: 'https://example.invalid/x.png' }, false],
  ])('blurs behind the header with %s: %s', (_case, stored, blurred) => {
    localStorage.setItem(SETTINGS.theme.key, JSON.stringify(stored));
    renderLayout();
    expect(screen.getByRole('banner').className.includes('backdrop-blur')).toBe(blurred);
  });

  it('paints header, logo and title with their own regions', () => {
    const region = (r: number) => ({ r, g: 0, b: 0, a: 1 });
    localStorage.setItem(
      SETTINGS.theme.key,
      JSON.stringify({
        darkMode: false,
        colorRegions: {
          primary: region(1),
          secondary: region(2),
          header: region(3),
          text: region(4),
          background: region(5),
        },
      }),
    );
    renderLayout();
    expect(screen.getByRole('banner').style.backgroundColor).toBe('rgb(3, 0, 0)');
    const logo = screen.getByText('V');
    expect(logo.style.backgroundImage).toBe('linear-gradient(135deg, rgb(1, 0, 0) 0%, rgb(2, 0, 0) 100%)');
    expect(screen.getByRole('heading', { name: 'Vorn Server Browser' }).style.color).toBe('rgb(4, 0, 0)');
    expect(screen.getByText('Game Server Browser')).toBeTruthy();
    expect(screen.getByTestId('app-layout').style.backgroundColor).toBe('rgb(5, 0, 0)');
  });

  it('paints the page colour without an image', () => {
    renderLayout();
    expect(screen.getByTestId('app-layout').style.backgroundColor).toBe('rgb(17, 24, 39)');
    expect(screen.queryByTestId('background-veil')).toBeNull();
  });

  it('does not take a stored background that is no image data', () => {
    localStorage.setItem(
      SETTINGS.theme.key,
      JSON.stringify({ backgroundImage: 'red; } body { display: none', darkMode: false }),
    );
    renderLayout();
    const layout = screen.getByTestId('app-layout');
    expect(layout.style.backgroundImage).toBe('');
    expect(layout.style.backgroundColor).toBe('rgb(249, 250, 251)');
  });
});
