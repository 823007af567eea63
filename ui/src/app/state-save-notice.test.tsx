// A refused save of the favourites and list settings is told to the user once, not only in the console.
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { en } from '../core/i18n/en';
import { I18nProvider } from '../core/i18n/i18n-provider';
import { LANGUAGE_CODES, type LanguageCode } from '../core/i18n/languages';
import { translations } from '../core/i18n/translations';
import { SETTINGS } from '../core/settings/registry';
import { AppProvider, useAppStore, type AppStore } from '../core/store/app-store';
import { PERSISTED_STATE_KEY, persistedDefaults, type PersistedAppState } from '../core/store/persisted-state';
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

// How each table names the choices a refused save loses. The API address is not among them: it is
// also kept under a key of its own, which is what the next start reads.
const LOST_CHOICES: Record<Exclude<keyof PersistedAppState, 'apiBaseUrl'>, Record<LanguageCode, string>> = {
  favorites: { en: 'favorites', ja: 'お気に入り', ko: '즐겨찾기', 'zh-CN': '收藏', 'zh-TW': '收藏' },
  selectedRegion: { en: 'region', ja: '地域', ko: '지역', 'zh-CN': '地区', 'zh-TW': '地區' },
  selectedGameType: { en: 'game type', ja: 'ゲームの種類', ko: '게임 종류', 'zh-CN': '游戏类型', 'zh-TW': '遊戲類型' },
  viewMode: { en: 'view', ja: '表示', ko: '보기 방식', 'zh-CN': '视图', 'zh-TW': '檢視' },
  perPage: { en: 'page size', ja: '表示件数', ko: '페이지당 개수', 'zh-CN': '每页数量', 'zh-TW': '每頁數量' },
};

it.each(LANGUAGE_CODES)('names every choice a refused save loses, in %s', (language) => {
  const lost = Object.keys(persistedDefaults()).filter(
    (field) => field !== 'apiBaseUrl',
  ) as (keyof typeof LOST_CHOICES)[];
  const unnamed = lost.filter(
    (field) => !translations[language].stateSaveFailedDesc.includes(LOST_CHOICES[field][language]),
  );
  expect(unnamed).toEqual([]);
});
