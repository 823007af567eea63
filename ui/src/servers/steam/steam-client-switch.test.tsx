import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { en } from '../../core/i18n/en';
import { SteamClientSwitch } from './steam-client-switch';

afterEach(() => {
  cleanup();
  localStorage.clear();
  vi.useRealTimers();
});

describe('SteamClientSwitch', () => {
  it('switches to Steam China after confirmation, stores it, tells the window and shows the banner for 3 s', () => {
    vi.useFakeTimers();
    const heard: Array<string | null> = [];
    const listen = (e: StorageEvent) => heard.push(`${e.key}=${e.newValue}`);
    window.addEventListener('storage', listen);
    render(<SteamClientSwitch t={en} />);

    fireEvent.click(screen.getByRole('button', { name: /Steam/ }));
    const dialog = screen.getByRole('dialog', { name: en.steamSwitchConfirmTitle });
    expect(dialog.textContent).toContain(en.steamSwitchToChina);
    expect(dialog.textContent).toContain(en.steamSwitchToChinaWarning);
    fireEvent.click(screen.getByRole('button', { name: en.steamConfirm }));

    expect(localStorage.getItem('steamClient')).toBe('steamchina');
    expect(heard).toEqual(['steamClient=steamchina']);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('status').textContent).toBe(en.steamSwitchedToChina);
    expect(screen.getByRole('button', { name: /Steam China/ }).title).toBe(en.steamHeaderTooltipChina);

    act(() => vi.advanceTimersByTime(2999));
    expect(screen.queryByRole('status')).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole('status')).toBeNull();
    window.removeEventListener('storage', listen);
  });

  it('restarts the 3 s of the banner at a second switch and announces the new client', () => {
    vi.useFakeTimers();
    render(<SteamClientSwitch t={en} />);
    const switchTo = () => {
      fireEvent.click(screen.getByRole('button', { name: /Steam/ }));
      fireEvent.click(screen.getByRole('button', { name: en.steamConfirm }));
    };
    switchTo();
    act(() => vi.advanceTimersByTime(2000));
    switchTo();
    expect(localStorage.getItem('steamClient')).toBe('steam');
    expect(screen.getByRole('status').textContent).toBe(en.steamSwitchedToInternational);
    act(() => vi.advanceTimersByTime(2999));
    expect(screen.getByRole('status').textContent).toBe(en.steamSwitchedToInternational);
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('drops its banner timer when it leaves the header', () => {
    vi.useFakeTimers();
    const { unmount } = render(<SteamClientSwitch t={en} />);
    fireEvent.click(screen.getByRole('button', { name: /Steam/ }));
    fireEvent.click(screen.getByRole('button', { name: en.steamConfirm }));
    // Lets the renderer's own queued work run; only the banner's 3 s stay pending.
    act(() => vi.advanceTimersByTime(1));
    expect(vi.getTimerCount()).toBe(1);
    unmount();
    act(() => vi.advanceTimersByTime(1));
    expect(vi.getTimerCount()).toBe(0);
  });

  it('closes without change from cancel and the backdrop, not from a click inside', async () => {
    render(<SteamClientSwitch t={en} />);
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: /Steam/ }));
    await user.click(screen.getByRole('dialog'));
    expect(screen.queryByRole('dialog')).not.toBeNull();
    fireEvent.click(screen.getByTestId('steam-switch-backdrop'));
    expect(screen.queryByRole('dialog')).toBeNull();
    await user.click(screen.getByRole('button', { name: /Steam/ }));
    await user.click(screen.getByRole('button', { name: en.steamCancel }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(localStorage.getItem('steamClient')).toBeNull();
  });

  it('follows a choice made elsewhere without a banner', () => {
    localStorage.setItem('steamClient', 'steamchina');
    render(<SteamClientSwitch t={en} />);
    expect(screen.getByRole('button').textContent).toContain(en.steamChina);
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: 'steamClient', newValue: 'steam' }));
    });
    expect(screen.getByRole('button').title).toBe(en.steamHeaderTooltipInternational);
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: 'steamClient', newValue: 'other' }));
    });
    expect(screen.getByRole('button').title).toBe(en.steamHeaderTooltipInternational);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('stays open when a press inside the box is let go over the backdrop', () => {
    render(<SteamClientSwitch t={en} />);
    fireEvent.click(screen.getByRole('button', { name: /Steam/ }));
    const backdrop = screen.getByTestId('steam-switch-backdrop');
    fireEvent.mouseDown(screen.getByRole('heading', { name: en.steamSwitchConfirmTitle }));
    fireEvent.click(backdrop);
    expect(screen.queryByRole('dialog')).not.toBeNull();
  });

  it('asks for the international client with its own question', async () => {
    localStorage.setItem('steamClient', 'steamchina');
    render(<SteamClientSwitch t={en} />);
    await userEvent.click(screen.getByRole('button'));
    expect(screen.getByRole('dialog').textContent).toContain(en.steamSwitchToInternational);
  });

  it('takes the keyboard focus into the dialog, onto cancel', async () => {
    const user = userEvent.setup();
    render(<SteamClientSwitch t={en} />);
    screen.getByRole('button', { name: /Steam/ }).focus();
    await user.keyboard('{Enter}');
    expect(document.activeElement).toBe(screen.getByRole('button', { name: en.steamCancel }));
    await user.keyboard('{Enter}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(localStorage.getItem('steamClient')).toBeNull();
  });
});
