import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider, useI18n } from './i18n-provider';
import { SETTINGS } from '../settings/registry';

let systemLanguage = 'en-US';

function changeSystemLanguage(tag: string) {
  systemLanguage = tag;
  act(() => {
    window.dispatchEvent(new Event('languagechange'));
  });
}

function Probe() {
  const { language, isAuto, t, setLanguage } = useI18n();
  return (
    <div>
      <p data-testid="state">{`${language} ${isAuto ? 'auto' : 'fixed'}`}</p>
      <h1>{t.tabSettings}</h1>
      <button onClick={() => setLanguage('ko')}>ko</button>
      <button onClick={() => setLanguage('auto')}>auto</button>
      <button onClick={() => setLanguage('xx-YY')}>unknown</button>
    </div>
  );
}

function renderProbe() {
  return render(
    <I18nProvider>
      <Probe />
    </I18nProvider>,
  );
}

const state = () => screen.getByTestId('state').textContent;

beforeEach(() => {
  localStorage.clear();
  systemLanguage = 'en-US';
  vi.spyOn(navigator, 'language', 'get').mockImplementation(() => systemLanguage);
  vi.spyOn(navigator, 'languages', 'get').mockImplementation(() => [systemLanguage]);
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('I18nProvider', () => {
  it('follows the system, then a fixed choice, then the system again', async () => {
    const user = userEvent.setup();
    systemLanguage = 'ja-JP';
    renderProbe();
    expect(state()).toBe('ja auto');
    expect(screen.getByRole('heading').textContent).toBe('設定');
    expect(document.documentElement.lang).toBe('ja');

    changeSystemLanguage('zh-TW');
    expect(state()).toBe('zh-TW auto');

    await user.click(screen.getByRole('button', { name: 'ko' }));
    expect(state()).toBe('ko fixed');
    expect(localStorage.getItem(SETTINGS.language.key)).toBe('ko');
    changeSystemLanguage('ja-JP');
    expect(state()).toBe('ko fixed');

    await user.click(screen.getByRole('button', { name: 'auto' }));
    expect(state()).toBe('ja auto');
    expect(localStorage.getItem(SETTINGS.language.key)).toBe('auto');
    changeSystemLanguage('en-GB');
    expect(state()).toBe('en auto');
  });

  it.each([
    ['ko', 'ko fixed'],
    ['auto', 'zh-CN auto'],
    ['fr', 'zh-CN fixed'],
  ])('starts from the stored choice %s', (stored, expected) => {
    systemLanguage = 'zh-CN';
    localStorage.setItem(SETTINGS.language.key, stored);
    renderProbe();
    expect(state()).toBe(expected);
  });

  it('does not follow the system after an unknown stored choice', () => {
    localStorage.setItem(SETTINGS.language.key, 'fr');
    renderProbe();
    changeSystemLanguage('ja-JP');
    expect(state()).toBe('en fixed');
  });

  it('falls back to English for an unknown code', async () => {
    const user = userEvent.setup();
    systemLanguage = 'ja-JP';
    renderProbe();
    await user.click(screen.getByRole('button', { name: 'unknown' }));
    expect(state()).toBe('en fixed');
    expect(screen.getByRole('heading').textContent).toBe('Settings');
    expect(localStorage.getItem(SETTINGS.language.key)).toBe('en');
  });

  it('keeps running when the choice cannot be stored', async () => {
    const user = userEvent.setup();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    renderProbe();
    await user.click(screen.getByRole('button', { name: 'ko' }));
    expect(state()).toBe('ko fixed');
    expect(consoleError).toHaveBeenCalled();
  });

  it('refuses use outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Probe />)).toThrow('useI18n must be used within an I18nProvider');
  });
});
