import { useId } from 'react';
import { SITE_URL } from '../../core/api/config';
import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { fieldClass, hintClass, labelClass, Section } from './controls';
import { SettingsIcons } from './settings-icons';

export function ApiSection({ address, onAddressChange }: { address: string; onAddressChange: (text: string) => void }) {
  const { t } = useI18n();
  const id = useId();
  return (
    <Section title={t.apiSettings} icon={<SettingsIcons.Server />}>
      <div>
        <label htmlFor={id} className={labelClass}>
          {t.apiServerAddress}
        </label>
        <input
          id={id}
          type="text"
          spellCheck={false}
          autoComplete="off"
          className={cn(fieldClass, 'font-mono')}
          value={address}
          placeholder={SITE_URL}
          onChange={(e) => onAddressChange(e.target.value)}
        />
        <p className={cn(hintClass, 'mt-1.5 flex items-center gap-1.5')}>
          <SettingsIcons.Info className="h-3.5 w-3.5" />
          {t.apiServerHint}
        </p>
      </div>
    </Section>
  );
}
