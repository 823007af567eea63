import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useState,
  type ReactNode,
} from 'react';
import type { Translations } from './en';
import { detectSystemLanguage } from './detect-system-language';
import { isLanguageCode, type LanguageCode } from './languages';
import { translations } from './translations';
import { SETTINGS } from '../settings/registry';
import { readSetting, writeSetting } from '../settings/setting';

export type LanguageChoice = LanguageCode | 'auto';

export interface I18nStore {
  language: LanguageCode;
  setLanguage: (choice: LanguageChoice | string) => void;
  t: Translations;
  isAuto: boolean;
}

const I18nContext = createContext<I18nStore | null>(null);

interface LanguageState {
  language: LanguageCode;
  isAuto: boolean;
}

function initialState(): LanguageState {
  const stored = readSetting(SETTINGS.language);
  const isAuto = stored === 'auto';
  // A stored code we do not know still counts as an explicit choice.
  const language = isLanguageCode(stored) ? stored : detectSystemLanguage();
  return { language, isAuto };
}

export function I18nProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<LanguageState>(initialState);

  useEffect(() => {
    if (!state.isAuto) return;
    const follow = () => setState({ language: detectSystemLanguage(), isAuto: true });
    window.addEventListener('languagechange', follow);
    return () => window.removeEventListener('languagechange', follow);
  }, [state.isAuto]);

  useLayoutEffect(() => {
    // Lets the browser pick the right CJK glyphs for the shown language.
    document.documentElement.lang = state.language;
  }, [state.language]);

  const setLanguage = useCallback((choice: string) => {
    if (choice === 'auto') {
      setState({ language: detectSystemLanguage(), isAuto: true });
      writeSetting(SETTINGS.language, 'auto');
      return;
    }
    const language = isLanguageCode(choice) ? choice : 'en';
    setState({ language, isAuto: false });
    writeSetting(SETTINGS.language, language);
  }, []);

  const value = useMemo<I18nStore>(
    () => ({ language: state.language, isAuto: state.isAuto, setLanguage, t: translations[state.language] }),
    [state, setLanguage],
  );

  return <I18nContext.Provider value={value}>{children}</I18nContext.Provider>;
}

export function useI18n(): I18nStore {
  const store = useContext(I18nContext);
  if (!store) throw new Error('useI18n must be used within an I18nProvider');
  return store;
}
