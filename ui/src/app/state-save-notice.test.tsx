// A refused save of the favourites and view settings is told to the user once, not only in the console.
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { en } from '../core/i18n/en';
import { I18nProvider } from '../core/i18n/i18n-provider';
import { SETTINGS } from '../core/settings/registry';
import { AppProvider, useAppStore, type AppStore } from '../core/store/app-store';
import { PERSISTED_STATE_KEY } from '../core/store/persisted-state';
import { dismissToast, getToasts } from '../core/toast/toast-queue';
import { StateSaveNotice } from './state-save-notice';

vi.mock('../core/sound/notification-sound', () => ({ playNotificationSound: vi.fn() }));

afterEach(() => {
  cleanup();
  for (const toast of getToasts()) dismissToast(toast.id);
  localStorage.clear();
  vi.restoreAllMocks();
});

it('tells a refused save once, and again only after a save has worked in between', () => {
  localStorage.setItem(SETTINGS.language.key, 'en');
  const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
  let full = true;
  const setItem = Storage.prototype.setItem;
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
    if (full && key === PERSISTED_STATE_KEY)
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    setItem.call(this, key, value);
  });
  let store!: AppStore;
  function Probe() {
    store = useAppStore();
    return null;
  }
  render(
    <I18nProvider>
      <AppProvider>
        <StateSaveNotice />
        <Probe />
      </AppProvider>
    </I18nProvider>,
  );
  const told = () => getToasts().filter((t) => t.title === en.stateSaveFailed);

  expect(told().map(({ body, type }) => ({ body, type }))).toEqual([{ body: en.stateSaveFailedDesc, type: 'error' }]);
  act(() => store.setViewMode('list'));
  act(() => store.setPerPage(50));
  expect(told()).toHaveLength(1);
  expect(logged).toHaveBeenCalledWith('Failed to save persisted state:', expect.any(DOMException));

  full = false;
  act(() => store.setViewMode('card'));
  expect(JSON.parse(localStorage.getItem(PERSISTED_STATE_KEY)!).perPage).toBe(50);
  full = true;
  act(() => store.setViewMode('list'));
  expect(told()).toHaveLength(2);
});
