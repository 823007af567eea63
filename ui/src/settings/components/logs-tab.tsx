import { useEffect, useRef, useSyncExternalStore } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { clearLog, getLogEntries, subscribeLog, type LogLevel } from '../../core/log/operation-log';
import { cn } from '../../core/ui/cn';
import { formatLogTime } from '../logic/format-log-time';
import { SettingsIcons } from './settings-icons';
import { Button } from '../../core/ui/button';

const LEVEL_TEXT: Record<LogLevel, string> = {
  info: 'text-blue-600 dark:text-blue-400',
  warn: 'text-yellow-600 dark:text-yellow-400',
  error: 'text-red-600 dark:text-red-400',
};

const LEVEL_ROW: Record<LogLevel, string> = {
  info: 'bg-blue-50 dark:bg-blue-500/10',
  warn: 'bg-yellow-50 dark:bg-yellow-500/10',
  error: 'bg-red-50 dark:bg-red-500/10',
};

export function LogsTab() {
  const { t } = useI18n();
  const clearLabel = `${t.clearDataBtn}: ${t.operationLog}`;
  const entries = useSyncExternalStore(subscribeLog, getLogEntries);
  const box = useRef<HTMLDivElement>(null);

  // The newest entry stays in view, also when the tab is first shown.
  useEffect(() => {
    const element = box.current;
    if (element && typeof element.scrollTo === 'function')
      element.scrollTo({ top: element.scrollHeight, behavior: 'smooth' });
  }, [entries]);

  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-start justify-between gap-3">
        <div>
          <h3 className="flex items-center gap-2 text-base font-semibold text-gray-900 dark:text-white">
            <SettingsIcons.Clipboard className="h-5 w-5 text-blue-500" />
            {t.operationLog}
          </h3>
          <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">{t.operationLogDesc}</p>
        </div>
        {entries.length > 0 && (
          <Button
            variant="quietDanger"
            size="pad"
            onClick={clearLog}
            aria-label={clearLabel}
            title={clearLabel}
            className="dark:hover:bg-red-500/10"
          >
            <SettingsIcons.Trash className="h-5 w-5" />
          </Button>
        )}
      </div>
      <div
        ref={box}
        data-testid="log-box"
        className="max-h-[420px] overflow-y-auto rounded-xl border border-gray-200 bg-gray-50/60 p-2 dark:border-gray-700 dark:bg-gray-900/40"
      >
        {entries.length === 0 ? (
          <div className="flex flex-col items-center gap-2 py-12 text-gray-400 dark:text-gray-500">
            <SettingsIcons.Clipboard className="h-10 w-10" />
            <p className="text-sm">{t.logEmpty}</p>
          </div>
        ) : (
          <ol className="flex flex-col gap-1">
            {entries.map((entry) => (
              <li
                key={entry.id}
                data-testid="log-row"
                className={cn('flex items-start gap-2 rounded-lg px-3 py-1.5 text-xs', LEVEL_ROW[entry.level])}
              >
                <span className="shrink-0 font-mono text-gray-500 dark:text-gray-400">
                  {formatLogTime(entry.timestamp)}
                </span>
                <span className={cn('w-12 shrink-0 font-semibold', LEVEL_TEXT[entry.level])}>
                  {entry.level.toUpperCase()}
                </span>
                <span className="shrink-0 rounded bg-gray-200 px-1.5 py-0.5 text-[11px] font-medium text-gray-700 dark:bg-gray-700 dark:text-gray-300">
                  {entry.tag}
                </span>
                <span className="min-w-0 flex-1 font-mono break-all text-gray-800 dark:text-gray-200">
                  {entry.message}
                </span>
              </li>
            ))}
          </ol>
        )}
      </div>
    </div>
  );
}
