import { useEffect, useId, useState } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { SETTINGS } from '../../core/settings/registry';
import { readSetting, writeSetting } from '../../core/settings/setting';
import { cn } from '../../core/ui/cn';
import { fieldClass, hintClass, labelClass, Section } from './controls';
import {
  isCustomText,
  isPresetInterval,
  REFRESH_CHOICES,
  settledInterval,
  typedInterval,
} from '../logic/refresh-choices';
import { SettingsIcons } from './settings-icons';

interface RefreshState {
  interval: number;
  custom: boolean;
  text: string;
}

function initialState(): RefreshState {
  const interval = readSetting(SETTINGS.refreshInterval);
  const custom = !isPresetInterval(interval);
  return { interval, custom, text: custom ? String(interval) : '' };
}

export function RefreshSection() {
  const { t } = useI18n();
  const selectId = useId();
  const [state, setState] = useState(initialState);
  const { interval, custom, text } = state;

  // Stored at once (and on the first render), so the list tabs read it when next shown.
  useEffect(() => {
    writeSetting(SETTINGS.refreshInterval, interval);
  }, [interval]);

  const choose = (value: string) => {
    if (value === 'custom') {
      const start = interval > 0 ? interval : SETTINGS.refreshInterval.fallback;
      setState({ interval: start, custom: true, text: String(start) });
    } else {
      setState({ interval: Number(value), custom: false, text: '' });
    }
  };

  const type = (next: string) => {
    if (!isCustomText(next)) return;
    const value = typedInterval(next);
    setState((s) => ({ ...s, text: next, interval: value ?? s.interval }));
  };

  const leave = () => {
    setState((s) => {
      const value = settledInterval(s.text);
      return { ...s, interval: value, text: typedInterval(s.text) === null ? String(value) : s.text };
    });
  };

  const chosenLabel = REFRESH_CHOICES.find((choice) => choice.value === interval);
  const every = custom
    ? `${interval} ${t.refreshCustomSeconds}`
    : chosenLabel
      ? t[chosenLabel.labelKey]
      : `${interval} ${t.refreshCustomSeconds}`;

  return (
    <Section title={t.autoRefresh} icon={<SettingsIcons.Refresh />}>
      <div className="flex flex-wrap items-end gap-3">
        <div className="w-full max-w-xs">
          <label htmlFor={selectId} className={labelClass}>
            {t.refreshInterval}
          </label>
          <select
            id={selectId}
            className={fieldClass}
            value={custom ? 'custom' : String(interval)}
            onChange={(e) => choose(e.target.value)}
          >
            {REFRESH_CHOICES.map((choice) => (
              <option key={choice.value} value={String(choice.value)}>
                {t[choice.labelKey]}
              </option>
            ))}
            <option value="custom">{t.refreshCustom}</option>
          </select>
        </div>
        {custom && (
          <div className="flex items-center gap-2">
            <input
              type="text"
              inputMode="numeric"
              aria-label={`${t.refreshCustom} (${t.refreshCustomSeconds})`}
              className={cn(fieldClass, 'w-28 text-right font-mono')}
              placeholder="60"
              value={text}
              onChange={(e) => type(e.target.value)}
              onBlur={leave}
            />
            <span className="text-sm text-gray-600 dark:text-gray-300">{t.refreshCustomSeconds}</span>
          </div>
        )}
      </div>
      <p className={hintClass}>{custom ? t.refreshCustomHint : t.refreshIntervalHint}</p>
      {interval > 0 && (
        <p
          data-testid="refresh-note"
          className="flex items-center gap-2 rounded-lg border border-green-200 bg-green-50 px-3 py-2 text-sm text-green-700 dark:border-green-500/30 dark:bg-green-500/10 dark:text-green-300"
        >
          <SettingsIcons.Check className="h-4 w-4" />
          {`${t.autoRefreshEnabled} ${every}`}
        </p>
      )}
    </Section>
  );
}
