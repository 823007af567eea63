import { afterEach, describe, expect, it, vi } from 'vitest';
import { detectSystemLanguage } from './detect-system-language';

function setNavigatorLanguages(language: string, languages: string[]) {
  vi.spyOn(navigator, 'language', 'get').mockReturnValue(language);
  vi.spyOn(navigator, 'languages', 'get').mockReturnValue(languages);
}

afterEach(() => vi.restoreAllMocks());

describe('detectSystemLanguage', () => {
  it.each([
    ['ja-JP', 'ja'],
    ['ja', 'ja'],
    ['ko-KR', 'ko'],
    ['zh-HK', 'zh-TW'],
    ['zh-TW', 'zh-TW'],
    ['zh-MO', 'zh-TW'],
    ['zh-Hant', 'zh-TW'],
    ['zh-Hant-TW', 'zh-TW'],
    ['zh-Hant-HK', 'zh-TW'],
    ['zh_TW', 'zh-TW'],
    ['zh', 'zh-CN'],
    ['zh-CN', 'zh-CN'],
    ['zh-SG', 'zh-CN'],
    ['zh-Hans', 'zh-CN'],
    ['zh-Hans-HK', 'zh-CN'],
    ['ZH-tw', 'zh-TW'],
    ['pt-BR', 'en'],
    ['en-US', 'en'],
    ['de', 'en'],
  ])('%s gives %s', (tag, expected) => {
    setNavigatorLanguages(tag, [tag]);
    expect(detectSystemLanguage()).toBe(expected);
  });

  it('falls back to the first listed language when the browser names none', () => {
    setNavigatorLanguages('', ['ko-KR', 'en-US']);
    expect(detectSystemLanguage()).toBe('ko');
  });

  it('gives English for an empty language list', () => {
    setNavigatorLanguages('', []);
    expect(detectSystemLanguage()).toBe('en');
  });
});
