import { en, type Translations } from './en';
import { ja } from './ja';
import { ko } from './ko';
import type { LanguageCode } from './languages';
import { zhCN } from './zh-CN';
import { zhTW } from './zh-TW';

export const translations: Record<LanguageCode, Translations> = {
  en,
  ja,
  'zh-CN': zhCN,
  'zh-TW': zhTW,
  ko,
};
