import { useId } from 'react';
import { SITE_URL } from '../../core/api/config';
import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { fieldClass, hintClass, labelClass, Section } from './controls';
import { SettingsIcons } from './settings-icons';

export function ApiSection({ address, onAddressChange, invalid }: {
  address: string;
  onAddressChange: (text: string) => void;
  invalid: boolean;
}) {
  const { t } = useI18n();
  const id = useId();
  const errorId = useId();
  return (
    <Section title={t.apiSettings} icon={<SettingsIcons.Server />}>
      <div>
        <label htmlFor={id} className={labelClass}>{t.apiServerAddress}</label>
        <input
          id={id}
          type="text"
          spellCheck={false}
          autoComplete="off"
          className={cn(fieldClass, 'font-mono', invalid && 'border-red-500 focus:border-red-500 focus:ring-red-500/30 dark:border-red-500')}
          value={address}
          placeholder={SITE_URL}
          aria-invalid={invalid}
          aria-describedby={invalid ? errorId : undefined}
          onChange={(e) => onAddressChange(e.target.value)}
        />
        {invalid && (
          <p id={errorId} role="alert" className="mt-1.5 text-xs font-medium text-red-600 dark:text-red-400">{t.apiServerInvalid}</p>
        )}
        <p className={cn(hintClass, 'mt-1.5 flex items-center gap-1.5')}>
          <SettingsIcons.Info className="h-3.5 w-3.5" />
          {t.apiServerHint}
        </p>
      </div>
    </Section>
  );
}
