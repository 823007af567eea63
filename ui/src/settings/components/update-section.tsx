import { useEffect, useRef, useState } from 'react';
import { APP_VERSION, CLIENT_USER_AGENT } from '../../core/api/config';
import { useI18n } from '../../core/i18n/i18n-provider';
import { Button } from '../../core/ui/button';
import { useUpdateCheck } from '../../update';
import { Section } from './controls';
import { SettingsIcons, Spinner } from './settings-icons';

type CheckStatus = 'idle' | 'checking' | 'upToDate' | 'error';

/** How long the outcome of a check stays on screen. */
export const CHECK_STATUS_MS = 3000;

export function UpdateSection() {
  const { t } = useI18n();
  const { triggerManualCheck, isChecking } = useUpdateCheck();
  const [status, setStatus] = useState<CheckStatus>('idle');
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(timer.current), []);

  const showFor = (shown: CheckStatus) => {
    setStatus(shown);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setStatus('idle'), CHECK_STATUS_MS);
  };

  const checkForUpdatesNow = async () => {
    clearTimeout(timer.current);
    setStatus('checking');
    try {
      const result = await triggerManualCheck();
      // With an update the dialog opens by itself.
      if (result.hasUpdate) setStatus('idle');
      else showFor(result.error ? 'error' : 'upToDate');
    } catch (error) {
      console.error('[Update] Manual check failed:', error);
      showFor('error');
    }
  };

  const busy = status === 'checking' || isChecking;

  return (
    <Section title={t.checkForUpdates} icon={<SettingsIcons.Cloud />}>
      <div className="flex flex-wrap items-center justify-between gap-4 rounded-xl border border-blue-200 bg-blue-50 px-4 py-3 dark:border-blue-500/30 dark:bg-blue-500/10">
        <div className="min-w-0 flex flex-col gap-1">
          <p className="text-sm font-medium text-blue-900 dark:text-blue-100">{`${t.updateCurrentVersion}: v${APP_VERSION}`}</p>
          <p className="font-mono text-xs break-all text-blue-700/80 dark:text-blue-300/80">{`UA: ${CLIENT_USER_AGENT}`}</p>
          {status === 'upToDate' && (
            <p
              role="status"
              className="text-sm font-medium text-green-600 dark:text-green-400"
            >{`✓ ${t.noUpdatesAvailable}`}</p>
          )}
          {status === 'error' && (
            <p
              role="status"
              className="text-sm font-medium text-red-600 dark:text-red-400"
            >{`✗ ${t.updateCheckFailed}`}</p>
          )}
        </div>
        <Button onClick={checkForUpdatesNow} disabled={busy}>
          {busy ? <Spinner /> : <SettingsIcons.Refresh />}
          {busy ? t.checkingForUpdates : t.checkForUpdates}
        </Button>
      </div>
    </Section>
  );
}
