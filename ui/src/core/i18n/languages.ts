export const LANGUAGE_CODES = ['en', 'ja', 'zh-CN', 'zh-TW', 'ko'] as const;

export type LanguageCode = (typeof LANGUAGE_CODES)[number];

/** Each language by its own name, in the order the language picker lists them. */
export const LANGUAGE_NAMES: Record<LanguageCode, string> = {
  en: 'English',
  ja: '日本語',
  'zh-CN': '简体中文',
  'zh-TW': '繁體中文',
  ko: '한국어',
};

export function isLanguageCode(value: unknown): value is LanguageCode {
  return typeof value === 'string' && (LANGUAGE_CODES as readonly string[]).includes(value);
}
