// The dialog that creates or changes one monitor rule. It edits a copy; nothing is stored until
// the page takes what Save hands back.
import { useId, useMemo, useState } from 'react';
import { Button } from '../../core/ui/button';
import type { Translations } from '../../core/i18n/en';
import { useAppStore } from '../../core/store/app-store';
import { cn } from '../../core/ui/cn';
import { Dialog, DialogFooter, DialogHeader } from '../../core/ui/dialog';
import { MonitorIcons } from './monitor-icons';
import { COOLDOWN_CHOICES, REQUIRED_MATCH_CHOICES, requiredMatchesOf, type MonitorRule } from '../logic/monitor-rule';
import { fieldClass, hintClass, labelClass, selectClass, Switch } from './monitor-ui';
import {
  buildCandidates,
  filterCandidates,
  pickerPage,
  pickerPageCount,
  type PickerCandidate,
} from '../logic/picker-candidates';
import { usePickerFavorites } from '../hooks/use-picker-favorites';

export const MAX_MIN_PLAYERS_OFFERED = 128;

export interface RuleEditorModalProps {
  rule: MonitorRule;
  onSave(rule: MonitorRule): void;
  onCancel(): void;
  t: Translations;
}

/** The typed number, or 0 for anything that is no whole number of 0 or more. */
export function readMinPlayers(value: string): number {
  const number = parseInt(value, 10);
  return Number.isFinite(number) && number > 0 ? number : 0;
}

/** The patterns with the typed one added, or null when it adds nothing. */
export function addPattern(patterns: readonly string[], typed: string): string[] | null {
  const pattern = typed.trim();
  if (pattern === '' || patterns.includes(pattern)) return null;
  return [...patterns, pattern];
}

export const canSaveRule = (rule: MonitorRule): boolean => rule.name.trim() !== '' && rule.mapPatterns.length > 0;

function cooldownLabel(seconds: number, t: Translations): string {
  if (seconds >= 3600) return `${seconds / 3600} ${t.monitorHour}`;
  const minutes = seconds / 60;
  return `${minutes} ${minutes === 1 ? t.monitorMinute : t.monitorMinutes}`;
}

function requiredLabel(count: number, t: Translations): string {
  return count === 1 ? `1 ${t.monitorMatchTimes} (${t.monitorMatchImmediate})` : `${count} ${t.monitorMatchTimes}`;
}

function CandidateRow({
  candidate,
  selected,
  onToggle,
  t,
}: {
  candidate: PickerCandidate;
  selected: boolean;
  onToggle(): void;
  t: Translations;
}) {
  return (
    <li>
      <label
        data-testid="picker-row"
        className={cn(
          'flex cursor-pointer items-start gap-3 rounded-lg px-3 py-2 hover:bg-gray-50 dark:hover:bg-gray-700/50',
          selected && 'bg-blue-50/70 dark:bg-blue-500/10',
        )}
      >
        <input
          type="checkbox"
          checked={selected}
          onChange={onToggle}
          className="mt-1 h-4 w-4 shrink-0 accent-blue-600"
        />
        <span className="min-w-0 flex-1">
          <span className="block truncate text-sm font-medium text-gray-900 dark:text-white">{candidate.name}</span>
          <span className="flex flex-wrap items-center gap-x-2 gap-y-0.5 text-xs text-gray-500 dark:text-gray-400">
            <span className="font-mono">{candidate.address}</span>
            {candidate.local && (
              <span className="rounded bg-amber-100 px-1.5 py-px text-[10px] font-semibold text-amber-800 dark:bg-amber-500/20 dark:text-amber-300">
                {t.monitorLocalFavorites}
              </span>
            )}
            {candidate.map && <span>🗺️ {candidate.map}</span>}
          </span>
        </span>
      </label>
    </li>
  );
}

function ServerPicker({
  rule,
  onChange,
  t,
}: {
  rule: MonitorRule;
  onChange(servers: string[]): void;
  t: Translations;
}) {
  const { favorites } = useAppStore();
  const { cloud, loaded, liveNames } = usePickerFavorites(favorites);
  const [search, setSearch] = useState('');
  const [page, setPage] = useState(1);
  const candidates = useMemo(() => buildCandidates(cloud, favorites, liveNames), [cloud, favorites, liveNames]);
  const shown = filterCandidates(candidates, search);
  const pages = pickerPageCount(shown.length);
  const current = Math.min(page, pages);
  const selected = rule.selectedServers;

  const toggle = (address: string) =>
    onChange(selected.includes(address) ? selected.filter((a) => a !== address) : [...selected, address]);

  return (
    <div className="flex flex-col gap-2">
      <span className={labelClass}>{t.monitorSelectedServers}</span>
      <p className={hintClass}>
        {t.monitorSelectFromFavorites}
        {selected.length > 0 && ` (${selected.length} ${t.monitorSelectedCount})`}
      </p>
      <input
        type="search"
        aria-label={t.monitorSearchServers}
        value={search}
        onChange={(e) => {
          setSearch(e.target.value);
          setPage(1);
        }}
        placeholder={t.monitorSearchServers}
        className={fieldClass}
      />
      <div className="rounded-xl border border-gray-200 dark:border-gray-700">
        {!loaded ? (
          <p className="animate-pulse px-4 py-6 text-center text-sm text-gray-500 dark:text-gray-400">
            {t.monitorLoadingFavorites}
          </p>
        ) : shown.length === 0 ? (
          <p className="px-4 py-6 text-center text-sm text-gray-500 dark:text-gray-400">
            {t.monitorNoFavoritesAvailable}
          </p>
        ) : (
          <ul data-testid="picker-list" className="flex flex-col gap-0.5 p-1.5">
            {pickerPage(shown, current).map((candidate) => (
              <CandidateRow
                key={candidate.address}
                candidate={candidate}
                selected={selected.includes(candidate.address)}
                onToggle={() => toggle(candidate.address)}
                t={t}
              />
            ))}
          </ul>
        )}
        {loaded && pages > 1 && (
          <div className="flex items-center justify-between border-t border-gray-200 px-3 py-2 text-sm dark:border-gray-700">
            <button
              type="button"
              disabled={current <= 1}
              onClick={() => setPage(current - 1)}
              className="rounded-md px-2 py-1 text-gray-700 hover:bg-gray-100 disabled:opacity-40 dark:text-gray-200 dark:hover:bg-gray-700"
            >
              ← Prev
            </button>
            <span data-testid="picker-page" className="text-gray-600 tabular-nums dark:text-gray-300">
              {current} / {pages}
            </span>
            <button
              type="button"
              disabled={current >= pages}
              onClick={() => setPage(current + 1)}
              className="rounded-md px-2 py-1 text-gray-700 hover:bg-gray-100 disabled:opacity-40 dark:text-gray-200 dark:hover:bg-gray-700"
            >
              Next →
            </button>
          </div>
        )}
      </div>
    </div>
  );
}

export function RuleEditorModal({ rule, onSave, onCancel, t }: RuleEditorModalProps) {
  const [draft, setDraft] = useState<MonitorRule>(() => ({
    ...rule,
    selectedServers: [...rule.selectedServers],
    mapPatterns: [...rule.mapPatterns],
  }));
  const [patternText, setPatternText] = useState('');
  // The field shows what is typed; the rule keeps the number read from it.
  const [minText, setMinText] = useState(() => String(rule.minPlayers));
  const titleId = useId();
  const ids = { name: useId(), pattern: useId(), min: useId(), cooldown: useId(), required: useId() };
  const change = (changes: Partial<MonitorRule>) => setDraft((d) => ({ ...d, ...changes }));

  const submitPattern = () => {
    const next = addPattern(draft.mapPatterns, patternText);
    if (!next) return;
    change({ mapPatterns: next });
    setPatternText('');
  };

  const cooldownChoices: number[] = (COOLDOWN_CHOICES as readonly number[]).includes(draft.cooldownSeconds)
    ? [...COOLDOWN_CHOICES]
    : [draft.cooldownSeconds, ...COOLDOWN_CHOICES];
  const required = requiredMatchesOf(draft);
  const requiredChoices: number[] = (REQUIRED_MATCH_CHOICES as readonly number[]).includes(required)
    ? [...REQUIRED_MATCH_CHOICES]
    : [required, ...REQUIRED_MATCH_CHOICES];

  return (
    <Dialog backdropTestId="rule-editor-backdrop" width="wide" labelledBy={titleId}>
      <DialogHeader
        tone="plain"
        titleId={titleId}
        title={rule.name ? t.monitorEditRule : t.monitorNewRule}
        icon={<MonitorIcons.Bell />}
        onClose={onCancel}
        closeLabel={t.cancel}
      />

      <div className="flex flex-1 flex-col gap-5 overflow-y-auto px-5 py-5">
        <div>
          <label htmlFor={ids.name} className={labelClass}>
            {t.monitorRuleName}
          </label>
          <input
            id={ids.name}
            type="text"
            value={draft.name}
            onChange={(e) => change({ name: e.target.value })}
            placeholder={t.monitorRuleNamePlaceholder}
            className={fieldClass}
          />
        </div>

        <ServerPicker rule={draft} onChange={(selectedServers) => change({ selectedServers })} t={t} />

        <div className="flex flex-col gap-2">
          <label htmlFor={ids.pattern} className={labelClass}>
            {t.monitorMapPatterns}
          </label>
          <p className={hintClass}>{t.monitorMapPatternsHint}</p>
          <div className="flex gap-2">
            <input
              id={ids.pattern}
              type="text"
              value={patternText}
              onChange={(e) => setPatternText(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Enter') {
                  e.preventDefault();
                  submitPattern();
                }
              }}
              placeholder={t.monitorMapPatternPlaceholder}
              className={fieldClass}
            />
            <button
              type="button"
              onClick={submitPattern}
              className={cn(
                'inline-flex shrink-0 items-center gap-1 rounded-lg bg-blue-600 px-4 text-sm font-medium text-white shadow-sm hover:bg-blue-700',
                patternText !== '' && 'animate-pulse',
              )}
            >
              <MonitorIcons.Plus />
              {t.monitorAdd}
            </button>
          </div>
          {patternText !== '' && (
            <p role="status" className="text-xs font-medium text-amber-700 dark:text-amber-400">
              {t.monitorMapPatternAddReminder}
            </p>
          )}
          {draft.mapPatterns.length > 0 && (
            <ul className="flex flex-wrap gap-1.5">
              {/* A stored rule may repeat a pattern: each chip stands for its own entry. */}
              {draft.mapPatterns.map((pattern, index) => (
                <li
                  key={`${index}:${pattern}`}
                  className="inline-flex items-center gap-1 rounded-full bg-blue-50 py-0.5 pr-1 pl-2.5 font-mono text-xs text-blue-700 dark:bg-blue-500/15 dark:text-blue-300"
                >
                  {pattern}
                  <button
                    type="button"
                    aria-label={`${t.cancel}: ${pattern}`}
                    onClick={() => change({ mapPatterns: draft.mapPatterns.filter((_, i) => i !== index) })}
                    className="rounded-full p-0.5 hover:bg-blue-100 dark:hover:bg-blue-500/25"
                  >
                    <MonitorIcons.Close className="h-3 w-3" />
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>

        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
          <div>
            <label htmlFor={ids.min} className={labelClass}>
              {t.monitorMinPlayers}
            </label>
            <input
              id={ids.min}
              type="number"
              min={0}
              max={MAX_MIN_PLAYERS_OFFERED}
              value={minText}
              onChange={(e) => {
                setMinText(e.target.value);
                change({ minPlayers: readMinPlayers(e.target.value) });
              }}
              className={fieldClass}
            />
          </div>
          <div>
            <label htmlFor={ids.cooldown} className={labelClass}>
              {t.monitorCooldown}
            </label>
            <select
              id={ids.cooldown}
              value={draft.cooldownSeconds}
              onChange={(e) => change({ cooldownSeconds: Number(e.target.value) })}
              className={selectClass}
            >
              {cooldownChoices.map((seconds) => (
                <option key={seconds} value={seconds}>
                  {cooldownLabel(seconds, t)}
                </option>
              ))}
            </select>
          </div>
        </div>

        <div className="flex flex-col gap-2">
          <label htmlFor={ids.required} className={labelClass}>
            {t.monitorRequiredMatches}
          </label>
          <p className={hintClass}>{t.monitorRequiredMatchesHint}</p>
          <select
            id={ids.required}
            value={required}
            onChange={(e) => change({ requiredMatches: Number(e.target.value) })}
            className={`${selectClass} sm:max-w-xs`}
          >
            {requiredChoices.map((count) => (
              <option key={count} value={count}>
                {requiredLabel(count, t)}
              </option>
            ))}
          </select>
        </div>

        <div className="rounded-xl border border-gray-200 p-4 dark:border-gray-700">
          <div className="flex items-start gap-3">
            <div className="min-w-0 flex-1">
              <p className="font-medium text-gray-900 dark:text-white">{t.monitorAutoJoin}</p>
              <p className={hintClass}>{t.monitorAutoJoinDesc}</p>
            </div>
            <Switch
              checked={draft.autoJoin === true}
              onChange={() => change({ autoJoin: draft.autoJoin !== true })}
              label={t.monitorAutoJoin}
            />
          </div>
          <p className="mt-3 rounded-lg bg-amber-50 px-3 py-2 text-xs text-amber-800 dark:bg-amber-500/10 dark:text-amber-300">
            {t.monitorAutoJoinWarning}
          </p>
        </div>
      </div>

      <DialogFooter>
        <Button variant="secondary" onClick={onCancel}>
          {t.cancel}
        </Button>
        <Button disabled={!canSaveRule(draft)} onClick={() => onSave(draft)}>
          {t.monitorSaveRule}
        </Button>
      </DialogFooter>
    </Dialog>
  );
}
