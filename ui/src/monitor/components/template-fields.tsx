// The title and message templates with their placeholder chips and previews.
import type { Translations } from '../../core/i18n/en';
import { previewMatch } from '../logic/monitor-match';
import type { MonitorNotifySettings } from '../logic/monitor-rule';
import { fieldClass, hintClass, labelClass } from './monitor-ui';
import {
  applyTemplate,
  DEFAULT_ALERT_TITLE,
  DEFAULT_MESSAGE_TEMPLATE,
  placeholderLabel,
  TEMPLATE_PLACEHOLDERS,
} from '../logic/templates';

function PlaceholderChips({ t, onPick }: { t: Translations; onPick(placeholder: string): void }) {
  return (
    <div className="flex flex-wrap gap-1.5">
      {TEMPLATE_PLACEHOLDERS.map((entry) => {
        const label = placeholderLabel(entry, t);
        return (
          <button
            key={entry.placeholder}
            type="button"
            title={label}
            onClick={() => onPick(entry.placeholder)}
            className="inline-flex items-center gap-1 rounded-full border border-gray-200 bg-white px-2.5 py-1 text-xs hover:border-blue-300 hover:bg-blue-50 dark:border-gray-600 dark:bg-gray-800 dark:hover:border-blue-500/50 dark:hover:bg-blue-500/10"
          >
            <code className="font-mono text-blue-700 dark:text-blue-300">{entry.placeholder}</code>
            <span className="text-gray-500 dark:text-gray-400">{label}</span>
          </button>
        );
      })}
    </div>
  );
}

function Preview({ t, template }: { t: Translations; template: string }) {
  if (!template) return null;
  return (
    <div className="rounded-lg border border-gray-200 bg-gray-50 px-3 py-2 text-sm dark:border-gray-700 dark:bg-gray-900/50">
      <span className="mr-2 text-xs font-medium text-gray-500 dark:text-gray-400">{t.monitorMessagePreview}</span>
      <span data-testid="template-preview" className="break-words whitespace-pre-wrap text-gray-800 dark:text-gray-100">
        {applyTemplate(template, previewMatch())}
      </span>
    </div>
  );
}

export function TemplateFields({
  t,
  settings,
  update,
}: {
  t: Translations;
  settings: MonitorNotifySettings;
  update(changes: Partial<MonitorNotifySettings>): void;
}) {
  return (
    <div className="flex flex-col gap-5">
      <div className="flex flex-col gap-2">
        <label htmlFor="monitor-alert-title" className={labelClass}>
          {t.monitorAlertTitle}
        </label>
        <p className={hintClass}>{t.monitorAlertTitleDesc}</p>
        <input
          id="monitor-alert-title"
          type="text"
          value={settings.alertTitle}
          onChange={(e) => update({ alertTitle: e.target.value })}
          placeholder={DEFAULT_ALERT_TITLE}
          className={fieldClass}
        />
        <PlaceholderChips t={t} onPick={(p) => update({ alertTitle: settings.alertTitle + p })} />
        <Preview t={t} template={settings.alertTitle} />
      </div>
      <div className="flex flex-col gap-2">
        <label htmlFor="monitor-message-template" className={labelClass}>
          {t.monitorCustomMessageTemplate}
        </label>
        <p className={hintClass}>{t.monitorCustomMessageTemplateDesc}</p>
        <textarea
          id="monitor-message-template"
          rows={2}
          value={settings.customMessageTemplate}
          onChange={(e) => update({ customMessageTemplate: e.target.value })}
          placeholder={DEFAULT_MESSAGE_TEMPLATE}
          className={`${fieldClass} resize-y`}
        />
        <PlaceholderChips t={t} onPick={(p) => update({ customMessageTemplate: settings.customMessageTemplate + p })} />
        <Preview t={t} template={settings.customMessageTemplate} />
      </div>
    </div>
  );
}
