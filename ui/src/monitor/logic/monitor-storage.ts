// Where the monitor keeps its rules and alert settings: the web view's local storage, with the rule
// list mirrored to the native monitor data file, which survives the settings page's clear-data
// action. The check interval and the on/off flag are simple settings of the settings registry.
import { SETTINGS } from '../../core/settings/registry';
import { readSetting, writeSetting } from '../../core/settings/setting';
import { decode, readStoredText, writeStoredText } from '../../core/storage/storage';
import { invokeCommand } from '../../shell/commands';
import { DEFAULT_NOTIFY_SETTINGS, newRuleId, type MonitorNotifySettings, type MonitorRule } from './monitor-rule';

export const loadMonitorInterval = (): number => readSetting(SETTINGS.monitorInterval);
export const saveMonitorInterval = (seconds: number): void => void writeSetting(SETTINGS.monitorInterval, seconds);
export const loadMonitorEnabled = (): boolean => readSetting(SETTINGS.monitorEnabled);
export const saveMonitorEnabled = (on: boolean): void => void writeSetting(SETTINGS.monitorEnabled, on);

export const RULES_KEY = 'tamel_monitor_rules';
export const NOTIFY_KEY = 'tamel_monitor_notify';

// A full or refused storage drops the write; the page keeps its state for this run.
const readItem = (key: string) => readStoredText(key);
const writeItem = (key: string, value: string) => void writeStoredText(key, value);
const parseJson = (text: string | null): unknown => (text === null ? undefined : decode.json(text));

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const textList = (value: unknown): string[] | null =>
  Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === 'string') : null;

const count = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : null;

/**
 * A stored rule as the page can use it. Rules are otherwise taken as stored; only a field the
 * page could not work with (a list that is no list, a count that is no number) gets the value
 * of a new rule, so one damaged entry cannot take the whole monitor page down.
 */
export function readRule(value: unknown): MonitorRule | null {
  if (!isObject(value)) return null;
  const rule = { ...value } as Record<string, unknown>;
  if (typeof rule.id !== 'string' || rule.id === '') rule.id = newRuleId();
  if (typeof rule.name !== 'string') rule.name = '';
  if (typeof rule.enabled !== 'boolean') rule.enabled = false;
  rule.selectedServers = textList(rule.selectedServers) ?? [];
  rule.mapPatterns = textList(rule.mapPatterns) ?? [];
  if (count(rule.minPlayers) === null) rule.minPlayers = 0;
  if (count(rule.cooldownSeconds) === null) rule.cooldownSeconds = 60;
  return rule as MonitorRule;
}

/** Entries that are no rule at all are left out; a repeated id is replaced, so both rules stay apart. */
export function readRuleList(value: unknown): MonitorRule[] | null {
  if (!Array.isArray(value)) return null;
  const seen = new Set<string>();
  const rules: MonitorRule[] = [];
  for (const entry of value) {
    const rule = readRule(entry);
    if (!rule) continue;
    if (seen.has(rule.id)) rule.id = newRuleId();
    seen.add(rule.id);
    rules.push(rule);
  }
  return rules;
}

export function loadMonitorRules(): MonitorRule[] {
  return readRuleList(parseJson(readItem(RULES_KEY))) ?? [];
}

/** Writes the local copy only: the start-up adoption of the native copy, which must not echo back. */
export function storeRulesLocally(rules: readonly MonitorRule[]): void {
  writeItem(RULES_KEY, JSON.stringify(rules));
}

export function saveMonitorRules(rules: readonly MonitorRule[]): void {
  storeRulesLocally(rules);
  saveMonitorDataNative(rules);
}

// Saves run on the program's worker threads and the last to finish is what the file keeps, so two
// in flight could leave an older list behind, which the next start would take over. One save at a
// time, then only the newest list that came in meanwhile.
let nativeSaveRunning = false;
let nativeSaveWaiting: string | null = null;

function sendNativeSave(data: string): void {
  nativeSaveRunning = true;
  invokeCommand('save_monitor_data', { data })
    .catch(() => undefined)
    .finally(() => {
      nativeSaveRunning = false;
      const next = nativeSaveWaiting;
      nativeSaveWaiting = null;
      if (next !== null) sendNativeSave(next);
    });
}

/** Not awaited: outside the desktop program, or before the command exists, the call just fails. */
export function saveMonitorDataNative(rules: readonly MonitorRule[]): void {
  const data = JSON.stringify(rules);
  if (nativeSaveRunning) nativeSaveWaiting = data;
  else sendNativeSave(data);
}

/** The rules of the native file, or null when there is no usable copy. */
export async function loadMonitorDataNative(): Promise<MonitorRule[] | null> {
  let text: unknown;
  try {
    text = await invokeCommand('load_monitor_data', {});
  } catch {
    return null;
  }
  if (typeof text !== 'string' || text === '') return null;
  return readRuleList(parseJson(text));
}

/** Stored keys win over the defaults; a stored value of the wrong type counts as missing. */
export function loadNotifySettings(): MonitorNotifySettings {
  const stored = parseJson(readItem(NOTIFY_KEY));
  const settings: MonitorNotifySettings = { ...DEFAULT_NOTIFY_SETTINGS };
  if (!isObject(stored)) return settings;
  for (const [key, value] of Object.entries(stored)) {
    const fallback = (DEFAULT_NOTIFY_SETTINGS as Record<string, unknown>)[key];
    if (fallback === undefined || typeof value === typeof fallback) settings[key] = value;
  }
  return settings;
}

export function saveNotifySettings(settings: MonitorNotifySettings): void {
  writeItem(NOTIFY_KEY, JSON.stringify(settings));
}
