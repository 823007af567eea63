// The four alert channels with their switches, addresses and test buttons.
import type { ReactNode } from 'react';
import type { Translations } from '../../core/i18n/en';
import { cn } from '../../core/ui/cn';
import { MonitorIcons } from './monitor-icons';
import type { MonitorNotifySettings } from '../logic/monitor-rule';
import { fieldClass, hintClass, Switch } from './monitor-ui';
import type { ChannelName, TestState } from '../hooks/use-channel-tests';

// Shown as written, for developers; the image address is left out on purpose.
export const WEBHOOK_FIELDS_TEXT = [
  'POST Content-Type: application/json',
  '{',
  '  "event": "map_alert",',
  '  "server_name": "string",',
  '  "map_name": "string",',
  '  "players": number,',
  '  "max_players": number,',
  '  "address": "ip:port",',
  '  "rule_name": "string",',
  '  "matched_pattern": "string",',
  '  "timestamp": "ISO 8601",',
  '  "message": "string (formatted)"',
  '}',
].join('\n');

export interface ChannelSettingsProps {
  t: Translations;
  settings: MonitorNotifySettings;
  update(changes: Partial<MonitorNotifySettings>): void;
  tests: Record<ChannelName, TestState>;
  runTest(channel: ChannelName): void;
}

function TestButton({
  state,
  label,
  t,
  onClick,
}: {
  state: TestState;
  label: string;
  t: Translations;
  onClick(): void;
}) {
  const text =
    state === 'testing'
      ? t.monitorTesting
      : state === 'success'
        ? `✓ ${t.monitorTestSuccess}`
        : state === 'failed'
          ? `✗ ${t.monitorTestFailed}`
          : label;
  return (
    <button
      type="button"
      onClick={onClick}
      disabled={state === 'testing'}
      className={cn(
        'inline-flex h-8 shrink-0 items-center rounded-lg border px-3 text-xs font-medium disabled:cursor-wait disabled:opacity-70',
        state === 'success'
          ? 'border-emerald-300 bg-emerald-50 text-emerald-700 dark:border-emerald-500/40 dark:bg-emerald-500/15 dark:text-emerald-300'
          : state === 'failed'
            ? 'border-red-300 bg-red-50 text-red-700 dark:border-red-500/40 dark:bg-red-500/15 dark:text-red-300'
            : 'border-gray-300 bg-white text-gray-700 hover:bg-gray-50 dark:border-gray-600 dark:bg-gray-800 dark:text-gray-200 dark:hover:bg-gray-700',
      )}
    >
      {text}
    </button>
  );
}

function ChannelBlock({
  icon,
  title,
  description,
  on,
  onToggle,
  action,
  children,
}: {
  icon: ReactNode;
  title: string;
  description: string;
  on: boolean;
  onToggle(): void;
  action?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <div
      data-testid="channel-block"
      className={cn(
        'rounded-xl border p-4',
        on
          ? 'border-blue-200 bg-blue-50/40 dark:border-blue-500/30 dark:bg-blue-500/5'
          : 'border-gray-200 bg-gray-50/60 dark:border-gray-700 dark:bg-gray-900/30',
      )}
    >
      <div className="flex items-start gap-3">
        <span className="mt-0.5 flex h-8 w-8 shrink-0 items-center justify-center rounded-lg bg-white text-gray-600 shadow-sm dark:bg-gray-800 dark:text-gray-300">
          {icon}
        </span>
        <div className="min-w-0 flex-1">
          <p className="font-medium text-gray-900 dark:text-white">{title}</p>
          <p className={hintClass}>{description}</p>
        </div>
        {action}
        <Switch checked={on} onChange={onToggle} label={title} />
      </div>
      {on && children && <div className="mt-3 flex flex-col gap-2 sm:pl-11">{children}</div>}
    </div>
  );
}

export function ChannelSettings({ t, settings, update, tests, runTest }: ChannelSettingsProps) {
  return (
    <div className="grid grid-cols-1 items-start gap-3 xl:grid-cols-2">
      <ChannelBlock
        icon={<MonitorIcons.Desktop />}
        title={t.monitorDesktopNotify}
        description={t.monitorDesktopNotifyDesc}
        on={settings.notifyDesktop}
        onToggle={() => update({ notifyDesktop: !settings.notifyDesktop })}
        action={
          settings.notifyDesktop && (
            <TestButton state={tests.desktop} label={t.monitorTest} t={t} onClick={() => runTest('desktop')} />
          )
        }
      />

      <ChannelBlock
        icon={<MonitorIcons.Discord className="h-4 w-4 text-[#5865F2]" />}
        title={t.monitorDiscordNotify}
        description={t.monitorDiscordNotifyDesc}
        on={settings.notifyDiscord}
        onToggle={() => update({ notifyDiscord: !settings.notifyDiscord })}
      >
        <div className="flex gap-2">
          <input
            type="url"
            aria-label={t.monitorDiscordNotify}
            value={settings.discordWebhookUrl}
            onChange={(e) => update({ discordWebhookUrl: e.target.value })}
            placeholder="https://discord.com/api/webhooks/..."
            autoComplete="off"
            spellCheck={false}
            className={fieldClass}
          />
          {settings.discordWebhookUrl && (
            <TestButton state={tests.discord} label={t.monitorTestWebhook} t={t} onClick={() => runTest('discord')} />
          )}
        </div>
        <p className={hintClass}>{t.monitorDiscordHelp}</p>
      </ChannelBlock>

      <ChannelBlock
        icon={<MonitorIcons.Alert className="h-4 w-4 text-emerald-600" />}
        title={t.monitorServerChanNotify}
        description={t.monitorServerChanNotifyDesc}
        on={settings.notifyServerChan}
        onToggle={() => update({ notifyServerChan: !settings.notifyServerChan })}
      >
        <div className="flex gap-2">
          <input
            type="text"
            aria-label={t.monitorServerChanNotify}
            value={settings.serverChanKey}
            onChange={(e) => update({ serverChanKey: e.target.value })}
            placeholder="SCTxxxxxxxxxxxxxxxx"
            autoComplete="off"
            spellCheck={false}
            className={fieldClass}
          />
          {settings.serverChanKey && (
            <TestButton state={tests.serverchan} label={t.monitorTest} t={t} onClick={() => runTest('serverchan')} />
          )}
        </div>
        <p className={hintClass}>{t.monitorServerChanHelp}</p>
      </ChannelBlock>

      <ChannelBlock
        icon={<MonitorIcons.Link />}
        title={t.monitorCustomWebhookNotify}
        description={t.monitorCustomWebhookNotifyDesc}
        on={settings.notifyCustomWebhook}
        onToggle={() => update({ notifyCustomWebhook: !settings.notifyCustomWebhook })}
      >
        <div className="flex gap-2">
          <input
            type="url"
            aria-label={t.monitorCustomWebhookNotify}
            value={settings.customWebhookUrl}
            onChange={(e) => update({ customWebhookUrl: e.target.value })}
            placeholder="https://example.com/webhook"
            autoComplete="off"
            spellCheck={false}
            className={fieldClass}
          />
          {settings.customWebhookUrl && (
            <TestButton state={tests.webhook} label={t.monitorTestWebhook} t={t} onClick={() => runTest('webhook')} />
          )}
        </div>
        <p className={hintClass}>{t.monitorCustomWebhookHelp}</p>
        <details className="group rounded-lg border border-gray-200 bg-white/70 text-xs dark:border-gray-700 dark:bg-gray-900/50">
          <summary className="flex cursor-pointer list-none items-center gap-1.5 px-3 py-2 font-medium text-gray-700 dark:text-gray-200">
            <MonitorIcons.Chevron className="h-3.5 w-3.5 transition-transform group-open:rotate-90" />
            {t.monitorCustomWebhookFieldsTitle}
          </summary>
          <pre className="overflow-x-auto border-t border-gray-200 px-3 py-2 font-mono text-[11px] leading-relaxed text-gray-700 dark:border-gray-700 dark:text-gray-300">
            {WEBHOOK_FIELDS_TEXT}
          </pre>
        </details>
      </ChannelBlock>
    </div>
  );
}
