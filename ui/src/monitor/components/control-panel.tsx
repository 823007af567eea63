// Monitoring on and off, the check figures, the interval, the alert channels and the templates.
import type { ReactNode } from 'react';
import type { Translations } from '../../core/i18n/en';
import { cn } from '../../core/ui/cn';
import { ChannelSettings, type ChannelSettingsProps } from './channel-settings';
import { MonitorIcons } from './monitor-icons';
import { INTERVAL_CHOICES } from '../logic/monitor-rule';
import { labelClass, Panel, PanelHeading, selectClass } from './monitor-ui';
import { TemplateFields } from './template-fields';
import type { Monitoring } from '../hooks/use-monitoring';

export function intervalLabel(seconds: number, t: Translations): string {
  if (seconds < 60) return `${seconds} ${t.monitorSeconds}`;
  const minutes = seconds / 60;
  return `${minutes} ${minutes === 1 ? t.monitorMinute : t.monitorMinutes}`;
}

const localTime = (iso: string | null) => (iso ? new Date(iso).toLocaleTimeString() : '--');

function Tile({ value, label, testId }: { value: ReactNode; label: string; testId: string }) {
  return (
    <div className="rounded-xl border border-gray-200 bg-gray-50/70 px-4 py-3 dark:border-gray-700 dark:bg-gray-900/40">
      <p data-testid={testId} className="truncate text-xl font-semibold text-gray-900 tabular-nums dark:text-white">
        {value}
      </p>
      <p className="mt-0.5 truncate text-xs text-gray-500 dark:text-gray-400">{label}</p>
    </div>
  );
}

export function countdownText(monitoring: Pick<Monitoring, 'enabled' | 'countdown'>): string {
  return monitoring.enabled && monitoring.countdown > 0 ? `${monitoring.countdown}s` : '--';
}

export function SwitchButton({
  t,
  monitoring,
  canStart,
}: {
  t: Translations;
  monitoring: Monitoring;
  canStart: boolean;
}) {
  const on = monitoring.enabled;
  return (
    <button
      type="button"
      onClick={monitoring.toggleMonitoring}
      disabled={!canStart}
      className={cn(
        'inline-flex h-10 items-center gap-2 rounded-xl px-4 text-sm font-semibold text-white shadow-sm disabled:cursor-not-allowed disabled:opacity-50',
        on ? 'bg-red-600 hover:bg-red-700' : 'bg-emerald-600 hover:bg-emerald-700',
      )}
    >
      {on ? <MonitorIcons.Stop /> : <MonitorIcons.Play />}
      {on ? t.monitorStop : t.monitorStart}
    </button>
  );
}

export function ControlPanel({
  t,
  monitoring,
  canStart,
  channels,
}: {
  t: Translations;
  monitoring: Monitoring;
  canStart: boolean;
  channels: Omit<ChannelSettingsProps, 't'>;
}) {
  const { status } = monitoring;
  return (
    <Panel testId="monitor-control">
      <PanelHeading icon={<MonitorIcons.Activity />} title={t.monitorControl}>
        <SwitchButton t={t} monitoring={monitoring} canStart={canStart} />
      </PanelHeading>

      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <Tile testId="monitor-check-count" value={status.checkCount} label={t.monitorChecks} />
        <Tile testId="monitor-match-count" value={status.matchedServers.length} label={t.monitorMatches} />
        <Tile testId="monitor-last-check" value={localTime(status.lastCheckTime)} label={t.monitorLastCheck} />
        <Tile testId="monitor-next-check" value={countdownText(monitoring)} label={t.monitorNextCheck} />
      </div>

      {monitoring.enabled && (
        <p className="mt-3 flex items-center gap-2 text-sm font-medium text-emerald-700 dark:text-emerald-400">
          <span className="relative flex h-2.5 w-2.5">
            <span className="absolute inline-flex h-full w-full animate-ping rounded-full bg-emerald-400 opacity-75" />
            <span className="relative inline-flex h-2.5 w-2.5 rounded-full bg-emerald-500" />
          </span>
          {t.monitorRunning}
        </p>
      )}

      {status.lastError && (
        <p
          role="alert"
          className="mt-3 rounded-xl border border-red-200 bg-red-50 px-4 py-3 text-sm break-words text-red-700 dark:border-red-500/40 dark:bg-red-500/10 dark:text-red-300"
        >
          {status.lastError}
        </p>
      )}

      <div className="mt-5 max-w-xs">
        <label htmlFor="monitor-interval" className={labelClass}>
          {t.monitorInterval}
        </label>
        <select
          id="monitor-interval"
          value={monitoring.interval}
          onChange={(e) => monitoring.changeMonitorInterval(Number(e.target.value))}
          className={selectClass}
        >
          {!(INTERVAL_CHOICES as readonly number[]).includes(monitoring.interval) && (
            <option value={monitoring.interval}>{intervalLabel(monitoring.interval, t)}</option>
          )}
          {INTERVAL_CHOICES.map((seconds) => (
            <option key={seconds} value={seconds}>
              {intervalLabel(seconds, t)}
            </option>
          ))}
        </select>
      </div>

      <div className="mt-6 border-t border-gray-200 pt-5 dark:border-gray-700">
        <h3 className="mb-3 flex items-center gap-2 text-sm font-semibold text-gray-900 dark:text-white">
          <MonitorIcons.Bell className="h-4 w-4 text-gray-500 dark:text-gray-400" />
          {t.monitorNotifyChannels}
        </h3>
        <ChannelSettings t={t} {...channels} />
      </div>

      <div className="mt-6 border-t border-gray-200 pt-5 dark:border-gray-700">
        <TemplateFields t={t} settings={channels.settings} update={channels.update} />
      </div>
    </Panel>
  );
}
