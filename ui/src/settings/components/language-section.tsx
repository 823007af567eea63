import { useId } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { LANGUAGE_CODES, LANGUAGE_NAMES } from '../../core/i18n/languages';
import { fieldClass, labelClass, Section } from './controls';
import { SettingsIcons } from './settings-icons';

export function LanguageSection() {
  const { t, language, isAuto, setLanguage } = useI18n();
  const id = useId();
  return (
    <Section title={t.languageSettings} icon={<SettingsIcons.Language />}>
      <div className="max-w-sm">
        <label htmlFor={id} className={labelClass}>
          {t.languageLabel}
        </label>
        <select
          id={id}
          className={fieldClass}
          value={isAuto ? 'auto' : language}
          onChange={(e) => setLanguage(e.target.value)}
        >
          <option value="auto">{t.languageAuto}</option>
          {LANGUAGE_CODES.map((code) => (
            <option key={code} value={code}>
              {LANGUAGE_NAMES[code]}
            </option>
          ))}
        </select>
      </div>
    </Section>
  );
}
