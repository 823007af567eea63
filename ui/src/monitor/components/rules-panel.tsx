// The rule list: one card per rule with its switch, summary, patterns and edit and delete buttons.
import type { ReactNode } from 'react';
import type { Translations } from '../../core/i18n/en';
import { cn } from '../../core/ui/cn';
import { MonitorIcons } from './monitor-icons';
import { autoJoinOf, requiredMatchesOf, type MonitorRule } from '../logic/monitor-rule';
import { Chip, EmptyState, Panel, PanelHeading, Switch } from './monitor-ui';
import { Button } from '../../core/ui/button';

export interface RulesPanelProps {
  t: Translations;
  rules: MonitorRule[];
  onAdd(): void;
  onEdit(rule: MonitorRule): void;
  onDelete(id: string): void;
  onToggle(id: string): void;
}

function RuleSummary({ rule, t }: { rule: MonitorRule; t: Translations }) {
  const parts: ReactNode[] = [
    `${rule.selectedServers.length} ${t.monitorServers}`,
    `${rule.mapPatterns.length} ${t.monitorPatterns}`,
  ];
  if (rule.minPlayers > 0) parts.push(`≥${rule.minPlayers} ${t.players}`);
  if (requiredMatchesOf(rule) > 1) parts.push(`×${requiredMatchesOf(rule)} ${t.monitorMatchTimes}`);
  const flags = [
    rule.notifyDesktop && <MonitorIcons.Desktop key="d" className="h-3.5 w-3.5" />,
    rule.notifyDiscord && <MonitorIcons.Discord key="c" className="h-3.5 w-3.5 text-[#5865F2]" />,
    rule.notifyServerChan && <MonitorIcons.Alert key="s" className="h-3.5 w-3.5 text-emerald-600" />,
  ].filter(Boolean);
  if (flags.length > 0)
    parts.push(
      <span key="flags" className="inline-flex items-center gap-1">
        {flags}
      </span>,
    );
  if (autoJoinOf(rule))
    parts.push(
      <span key="join" className="font-medium text-emerald-600 dark:text-emerald-400">
        ▶ {t.monitorAutoJoin}
      </span>,
    );
  return (
    <p
      data-testid="rule-summary"
      className="flex flex-wrap items-center gap-x-1.5 gap-y-1 text-xs text-gray-500 dark:text-gray-400"
    >
      {parts.map((part, i) => (
        <span key={i} className="inline-flex items-center gap-1.5">
          {i > 0 && <span aria-hidden="true">•</span>}
          {part}
        </span>
      ))}
    </p>
  );
}

export function RulesPanel({ t, rules, onAdd, onEdit, onDelete, onToggle }: RulesPanelProps) {
  return (
    <Panel testId="monitor-rules">
      <PanelHeading icon={<MonitorIcons.Clipboard />} title={t.monitorRules} count={rules.length}>
        <Button onClick={onAdd} className="h-9 gap-1.5 px-3.5">
          <MonitorIcons.Plus />
          {t.monitorAddRule}
        </Button>
      </PanelHeading>
      {rules.length === 0 ? (
        <EmptyState
          icon={<MonitorIcons.Bell className="h-9 w-9" />}
          title={t.monitorNoRules}
          text={t.monitorNoRulesDesc}
        />
      ) : (
        <ul className="flex flex-col gap-3">
          {rules.map((rule) => (
            <li
              key={rule.id}
              data-testid="rule-card"
              className={cn(
                'rounded-xl border border-gray-200 bg-gray-50/70 p-4 dark:border-gray-700 dark:bg-gray-900/40',
                !rule.enabled && 'opacity-55',
              )}
            >
              <div className="flex items-start gap-3">
                <Switch checked={rule.enabled} onChange={() => onToggle(rule.id)} label={rule.name || t.monitorRules} />
                <div className="min-w-0 flex-1">
                  <h3 className="truncate font-semibold text-gray-900 dark:text-white">{rule.name}</h3>
                  <RuleSummary rule={rule} t={t} />
                </div>
                <div className="flex shrink-0 items-center gap-1">
                  <Button
                    variant="quiet"
                    size="pad"
                    aria-label={t.monitorEditRule}
                    title={t.monitorEditRule}
                    onClick={() => onEdit(rule)}
                    className="hover:bg-gray-200"
                  >
                    <MonitorIcons.Pencil />
                  </Button>
                  <Button
                    variant="quietDanger"
                    size="pad"
                    aria-label={t.monitorDeleteRule}
                    title={t.monitorDeleteRule}
                    onClick={() => onDelete(rule.id)}
                  >
                    <MonitorIcons.Trash />
                  </Button>
                </div>
              </div>
              {rule.mapPatterns.length > 0 && (
                <div className="mt-3 flex flex-wrap gap-1.5 pl-14">
                  {rule.mapPatterns.map((pattern, i) => (
                    <Chip key={`${i}:${pattern}`}>{pattern}</Chip>
                  ))}
                </div>
              )}
            </li>
          ))}
        </ul>
      )}
    </Panel>
  );
}
