import { act, cleanup, fireEvent, render as renderBare, screen, within } from '@testing-library/react';
import type { ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '../i18n/i18n-provider';
import { ToastContainer } from './toast-container';
import { dismissToast, getToasts, showToast, subscribeToasts, type Toast } from './toast-queue';
import { SETTINGS } from '../settings/registry';

const playNotificationSound = vi.hoisted(() => vi.fn());
vi.mock('../sound/notification-sound', () => ({ playNotificationSound }));

// The toasts name their close button in the page's language.
const render = (ui: ReactElement) => renderBare(ui, { wrapper: I18nProvider });
const titles = () => screen.queryAllByRole('status').map((el) => el.querySelector('p')?.textContent);
const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

beforeEach(() => {
  vi.useFakeTimers();
  for (const t of getToasts()) dismissToast(t.id);
  playNotificationSound.mockClear();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('toast queue', () => {
  it('builds a toast with its defaults and plays the stored sound', () => {
    vi.setSystemTime(1_700_000_000_000);
    const toast = showToast('Title', 'Body');
    expect(toast).toMatchObject({
      title: 'Title',
      body: 'Body',
      type: 'info',
      duration: 6000,
      createdAt: 1_700_000_000_000,
    });
    expect(toast.id).toMatch(/^toast_1700000000000_[0-9a-z]{5}$/);
    expect(playNotificationSound).toHaveBeenCalledWith();
  });

  it('calls listeners synchronously, each with its own copy, and replaces the list', () => {
    const seen: Toast[][] = [];
    const unsubscribeA = subscribeToasts((list) => seen.push(list));
    const unsubscribeB = subscribeToasts((list) => seen.push(list));
    const before = getToasts();
    const toast = showToast('A', 'a');
    expect(seen).toHaveLength(2);
    expect(seen[0]).not.toBe(seen[1]);
    expect(seen[0]).toEqual([toast]);
    expect(before).toEqual([]);
    expect(getToasts()).not.toBe(before);

    dismissToast('missing');
    dismissToast(toast.id);
    expect(seen.at(-1)).toEqual([]);
    unsubscribeA();
    unsubscribeB();
    showToast('B', 'b');
    expect(seen).toHaveLength(6);
  });
});

describe('ToastContainer', () => {
  it('draws nothing while there is no toast', () => {
    const { container } = render(<ToastContainer />);
    expect(container.innerHTML).toBe('');
  });

  it.each([
    [6000, undefined],
    [8000, 8000],
  ])('removes a toast %d ms plus the fade after it shows', (total, duration) => {
    render(<ToastContainer />);
    act(() => {
      showToast('Hello', 'World', 'success', duration);
    });
    advance(total - 1);
    expect(titles()).toEqual(['Hello']);
    expect(screen.getByRole('status').className).toContain('opacity-100');
    advance(1);
    expect(screen.getByRole('status').className).toContain('opacity-0');
    advance(299);
    expect(titles()).toEqual(['Hello']);
    advance(1);
    expect(titles()).toEqual([]);
  });

  it('keeps a toast with no duration until it is closed', () => {
    render(<ToastContainer />);
    act(() => {
      showToast('Sticky', '', 'warning', 0);
    });
    advance(60_000);
    expect(titles()).toEqual(['Sticky']);
  });

  it('closes by the button 300 ms later while the others keep their own timers', () => {
    render(<ToastContainer />);
    act(() => {
      showToast('First', '1');
    });
    advance(1000);
    act(() => {
      showToast('Second', '2');
    });
    fireEvent.click(within(screen.getAllByRole('status')[1]).getByRole('button'));
    advance(299);
    expect(titles()).toEqual(['First', 'Second']);
    advance(1);
    expect(titles()).toEqual(['First']);
    advance(6000 - 1300 - 1);
    expect(titles()).toEqual(['First']);
    advance(1 + 300);
    expect(titles()).toEqual([]);
  });

  it('stacks ten toasts oldest first, each fading on its own schedule', () => {
    render(<ToastContainer />);
    for (let i = 0; i < 10; i++) {
      act(() => {
        showToast(`T${i}`, 'x');
      });
      advance(100);
    }
    expect(titles()).toEqual(['T0', 'T1', 'T2', 'T3', 'T4', 'T5', 'T6', 'T7', 'T8', 'T9']);
    // T0 showed at 0 and goes at 6300; it is now 1000.
    advance(5300);
    expect(titles()).toEqual(['T1', 'T2', 'T3', 'T4', 'T5', 'T6', 'T7', 'T8', 'T9']);
    advance(400);
    expect(titles()).toEqual(['T5', 'T6', 'T7', 'T8', 'T9']);
    advance(500);
    expect(titles()).toEqual([]);
  });

  it('shows toasts raised before it was mounted', () => {
    showToast('Early', 'bird');
    render(<ToastContainer />);
    expect(titles()).toEqual(['Early']);
  });

  it('cancels the timers of a toast that unmounts', () => {
    const { unmount } = render(<ToastContainer />);
    act(() => {
      showToast('Gone', 'x', 'info', 1000);
    });
    unmount();
    advance(5000);
    expect(getToasts().map((t) => t.title)).toEqual(['Gone']);
  });

  it.each([
    ['en', 'Cancel'],
    ['ja', 'キャンセル'],
  ])('names the close button in %s', (language, name) => {
    localStorage.setItem(SETTINGS.language.key, language);
    render(<ToastContainer />);
    act(() => {
      showToast('t', 'b');
    });
    expect(within(screen.getByRole('status')).getByRole('button', { name }).textContent).toBe('✕');
    localStorage.removeItem(SETTINGS.language.key);
  });

  it('renders markup in a toast as plain text', () => {
    render(<ToastContainer />);
    act(() => {
      showToast('<b>bold</b>', '<img src=x onerror="alert(1)">', 'error');
    });
    const toast = screen.getByRole('status');
    expect(toast.querySelector('img, b')).toBeNull();
    expect(toast.textContent).toContain('<img src=x onerror="alert(1)">');
    expect(toast.textContent).toContain('❌');
  });

  it.each([
    ['success', '✅', 'bg-emerald-500'],
    ['warning', '⚠️', 'bg-amber-500'],
    ['error', '❌', 'bg-red-500'],
    ['info', '🎮', 'bg-blue-500'],
    ['other', '🎮', 'bg-blue-500'],
  ])('styles a %s toast', (type, icon, band) => {
    render(<ToastContainer />);
    act(() => {
      showToast('t', 'b', type);
    });
    const head = screen.getByRole('status').firstElementChild as HTMLElement;
    expect(head.className).toContain(band);
    expect(head.textContent).toContain(icon);
  });
});
