import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SETTINGS } from './registry';
import type { Setting } from './setting';
import { useSetting } from './use-setting';

afterEach(() => {
  cleanup();
  localStorage.clear();
});

function Probe<T>({ setting, next, label }: { setting: Setting<T>; next: NoInfer<T>; label: string }) {
  const [value, change] = useSetting(setting);
  return (
    <button type="button" aria-label={label} onClick={() => change(next)}>
      {String(value)}
    </button>
  );
}

const storageEvent = (key: string | null, newValue: string | null) =>
  act(() => {
    window.dispatchEvent(new StorageEvent('storage', { key, newValue }));
  });

describe('useSetting', () => {
  it('starts from the stored value and stores each change at once', async () => {
    localStorage.setItem('favoritesViewMode', 'list');
    render(<Probe setting={SETTINGS.favoritesViewMode} next="card" label="mode" />);
    const button = screen.getByRole('button', { name: 'mode' });
    expect(button.textContent).toBe('list');
    await userEvent.click(button);
    expect(button.textContent).toBe('card');
    expect(localStorage.getItem('favoritesViewMode')).toBe('card');
  });

  it('shows what it stored: a value out of range is brought into it', async () => {
    render(<Probe setting={SETTINGS.monitorInterval} next={10} label="interval" />);
    const button = screen.getByRole('button', { name: 'interval' });
    expect(button.textContent).toBe('30');
    await userEvent.click(button);
    expect(button.textContent).toBe('30');
    expect(localStorage.getItem('tamel_monitor_interval')).toBe('30');
  });

  it('keeps an unannounced setting as read at mount', () => {
    localStorage.setItem('autoRefreshInterval', '120');
    render(<Probe setting={SETTINGS.refreshInterval} next={30} label="refresh" />);
    localStorage.setItem('autoRefreshInterval', '300');
    storageEvent('autoRefreshInterval', '300');
    expect(screen.getByRole('button', { name: 'refresh' }).textContent).toBe('120');
  });

  it('lets two controls of an announced setting agree, and follows other windows', async () => {
    render(
      <>
        <Probe setting={SETTINGS.steamClient} next="steamchina" label="header" />
        <Probe setting={SETTINGS.steamClient} next="steam" label="settings" />
      </>,
    );
    const header = screen.getByRole('button', { name: 'header' });
    const settings = screen.getByRole('button', { name: 'settings' });
    await userEvent.click(header);
    expect([header.textContent, settings.textContent]).toEqual(['steamchina', 'steamchina']);
    await userEvent.click(settings);
    expect([header.textContent, settings.textContent]).toEqual(['steam', 'steam']);

    storageEvent('steamClient', 'steamchina');
    expect(header.textContent).toBe('steamchina');
  });

  it.each([
    ['another key', 'notificationSound', 'steam'],
    ['no value of the setting', 'steamClient', 'other'],
    ['a removal', 'steamClient', null],
    ['a cleared storage', null, null],
  ])('an announced setting ignores %s', (_case, key, newValue) => {
    localStorage.setItem('steamClient', 'steamchina');
    render(<Probe setting={SETTINGS.steamClient} next="steam" label="client" />);
    storageEvent(key, newValue);
    expect(screen.getByRole('button', { name: 'client' }).textContent).toBe('steamchina');
  });

  it('stops listening when unmounted', () => {
    const remove = vi.spyOn(window, 'removeEventListener');
    const { unmount } = render(<Probe setting={SETTINGS.steamClient} next="steam" label="client" />);
    unmount();
    expect(remove).toHaveBeenCalledWith('storage', expect.any(Function));
  });
});
