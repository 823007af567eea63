import type { LanguageCode } from './languages';

// Traditional script, or a region whose default script is Traditional.
function isTraditionalChinese(tag: string): boolean {
  const subtags = tag.split('-');
  if (subtags.includes('hant')) return true;
  if (subtags.includes('hans')) return false;
  return ['tw', 'hk', 'mo'].includes(subtags[1] ?? '');
}

export function languageForTag(rawTag: string): LanguageCode {
  const tag = rawTag.toLowerCase().replaceAll('_', '-');
  if (tag.startsWith('ja')) return 'ja';
  if (tag.startsWith('ko')) return 'ko';
  if (tag.startsWith('zh')) return isTraditionalChinese(tag) ? 'zh-TW' : 'zh-CN';
  return 'en';
}

/** The table for the browser's language; English for anything else. */
export function detectSystemLanguage(): LanguageCode {
  const nav = typeof navigator === 'undefined' ? undefined : navigator;
  const tag = nav?.language || nav?.languages?.[0] || 'en';
  return languageForTag(tag);
}
