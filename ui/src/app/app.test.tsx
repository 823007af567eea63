import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { App } from './app';
import { mountApp } from './mount-app';

// A tab page that reads every store the chain provides.
vi.mock('./tab-pages', async () => {
  const { useAppStore } = await import('../core/store/app-store');
  const { useI18n } = await import('../core/i18n/i18n-provider');
  const { useTheme } = await import('../core/theme/theme-provider');
  const StoreReader = () => {
    const { selectedGameType } = useAppStore();
    const { language } = useI18n();
    const { darkMode } = useTheme();
    return <p data-testid="stores">{`${selectedGameType} ${language} ${darkMode}`}</p>;
  };
  const Empty = () => null;
  return {
    HomePage: StoreReader,
    CloudFavoritesPage: Empty,
    MonitorPage: Empty,
    ForumPage: Empty,
    CheckInPage: Empty,
    SettingsPage: Empty,
  };
});

afterEach(cleanup);

describe('App', () => {
  it('gives the tab pages the translations, the theme and the app store', () => {
    localStorage.setItem('vorn-language', 'ko');
    render(<App />);
    expect(screen.getAllByRole('tab')).toHaveLength(6);
    expect(screen.getByTestId('stores').textContent).toBe('cs2 ko true');
  });

  it('mounts into the page shell', async () => {
    document.body.innerHTML = '<div id="root"></div>';
    mountApp();
    expect(await screen.findAllByRole('tab')).toHaveLength(6);
  });
});
