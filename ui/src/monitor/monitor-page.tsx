// The monitor tab. It stays mounted for the whole run, hidden behind other tabs, so its checks
// and its sign-in listener keep going.
import { useCallback, useState } from 'react';
import { useI18n } from '../core/i18n/i18n-provider';
import { brandGradient, toRgbaString } from '../core/theme/colors';
import { useTheme } from '../core/theme/theme-provider';
import { ControlPanel } from './components/control-panel';
import { FloatingToggle } from './components/floating-toggle';
import { LoginSuggestion } from './components/login-suggestion';
import { MatchedServersPanel, RecentMatchesPanel } from './components/match-panels';
import { MonitorIcons } from './components/monitor-icons';
import { createDefaultRule, type MonitorRule } from './logic/monitor-rule';
import { MonitoredServersPanel } from './components/monitored-servers-panel';
import { RuleEditorModal } from './components/rule-editor-modal';
import { RulesPanel } from './components/rules-panel';
import { StartPrompt } from './components/start-prompt';
import { useChannelTests } from './hooks/use-channel-tests';
import { useMonitorRules } from './hooks/use-monitor-rules';
import { useMonitoredServerInfo } from './hooks/use-monitored-server-info';
import { useMonitoring } from './hooks/use-monitoring';
import { useNotifySettings } from './hooks/use-notify-settings';
import { useSiteLogin } from './hooks/use-site-login';

export function MonitorPage() {
  const { t } = useI18n();
  const { colorRegions } = useTheme();
  const { rules, saveRule, deleteRule, toggleRuleEnabled, removeServerFromRules } = useMonitorRules();
  const monitoring = useMonitoring(rules, t);
  const { settings, updateNotifySettings } = useNotifySettings();
  const { states: tests, runTest } = useChannelTests(settings);
  const liveInfo = useMonitoredServerInfo(rules, monitoring.status.lastCheckTime);
  const login = useSiteLogin();
  const [suggestionClosed, setSuggestionClosed] = useState(false);
  const [editing, setEditing] = useState<MonitorRule | null>(null);
  const [promptShown, setPromptShown] = useState(false);

  const canStart = rules.some((rule) => rule.enabled);
  const { confirmMonitorPrompt } = monitoring;

  const onSave = useCallback(
    (rule: MonitorRule) => {
      saveRule(rule);
      setEditing(null);
      setPromptShown(true);
    },
    [saveRule],
  );

  const onConfirmPrompt = useCallback(() => {
    setPromptShown(false);
    confirmMonitorPrompt();
  }, [confirmMonitorPrompt]);

  return (
    // The panels scroll with the document, down to the window's bottom.
    <div className="flex flex-1 flex-col">
      <section
        data-testid="monitor-content"
        className="mx-auto flex w-full max-w-[80rem] flex-col gap-5 px-4 pt-6 pb-6 lg:px-6"
      >
        <div className="flex items-start gap-4">
          <span
            aria-hidden="true"
            className="flex h-12 w-12 shrink-0 items-center justify-center rounded-2xl text-white shadow-md"
            style={{
              backgroundImage: brandGradient(colorRegions),
            }}
          >
            <MonitorIcons.Bell className="h-6 w-6" />
          </span>
          <div className="min-w-0">
            <h1 className="text-2xl font-bold" style={{ color: toRgbaString(colorRegions.text) }}>
              {t.monitorTitle}
            </h1>
            <p className="mt-1 max-w-4xl text-sm text-gray-600 dark:text-gray-400">{t.monitorDesc}</p>
          </div>
        </div>

        {!login.signedIn && !suggestionClosed && (
          <LoginSuggestion
            t={t}
            loggingIn={login.loggingIn}
            onLogin={(provider) => void login.startSiteLogin(provider)}
            onClose={() => setSuggestionClosed(true)}
          />
        )}

        <RulesPanel
          t={t}
          rules={rules}
          onAdd={() => setEditing(createDefaultRule())}
          onEdit={(rule) => setEditing({ ...rule })}
          onDelete={deleteRule}
          onToggle={toggleRuleEnabled}
        />

        <MatchedServersPanel t={t} currentMatches={monitoring.currentMatches} />
        <RecentMatchesPanel t={t} matches={monitoring.status.matchedServers} />

        <ControlPanel
          t={t}
          monitoring={monitoring}
          canStart={canStart}
          channels={{ settings, update: updateNotifySettings, tests, runTest: (channel) => void runTest(channel) }}
        />

        <MonitoredServersPanel t={t} rules={rules} info={liveInfo} onRemove={removeServerFromRules} />
      </section>
      {/* Always shown: it sticks to the bottom right while the panels scroll by, and comes to
          rest in its own room below the last one, so at the end it lies over nothing. The
          document's scroll padding on this tab is that room (index.css). Only the button takes
          the pointer. */}
      <div className="pointer-events-none sticky bottom-0 mx-auto flex h-(--floating-room) w-full max-w-[80rem] items-end justify-end px-4 pb-4 lg:px-6">
        <FloatingToggle t={t} monitoring={monitoring} canStart={canStart} />
      </div>

      {editing && <RuleEditorModal rule={editing} onSave={onSave} onCancel={() => setEditing(null)} t={t} />}
      {promptShown && (
        <StartPrompt
          t={t}
          monitoring={monitoring.enabled}
          onLater={() => setPromptShown(false)}
          onConfirm={onConfirmPrompt}
        />
      )}
    </div>
  );
}
