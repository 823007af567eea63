// Alert texts: the placeholders of the title and message templates, and the map picture address.
import { SETTINGS } from '../../core/settings/registry';
import { readSetting } from '../../core/settings/setting';
import type { TranslationKey } from '../../core/i18n/en';
import type { MonitorMatch } from './monitor-match';

export interface TemplatePlaceholder {
  placeholder: string;
  /** The label's translation key, when the tables carry one. */
  labelKey: TranslationKey | null;
  description: string;
  /** The value comes from the game server, not from the user. */
  fromServer?: boolean;
  value(match: MonitorMatch): string;
}

/** In the order the page shows them. */
export const TEMPLATE_PLACEHOLDERS: readonly TemplatePlaceholder[] = [
  {
    placeholder: '{servername}',
    labelKey: 'monitorPlaceholder_servername',
    description: 'Server name',
    fromServer: true,
    value: (m) => m.serverName,
  },
  {
    placeholder: '{mapname}',
    labelKey: 'monitorPlaceholder_mapname',
    description: 'Current map name',
    fromServer: true,
    value: (m) => m.mapName,
  },
  {
    placeholder: '{players}',
    labelKey: 'monitorPlaceholder_players',
    description: 'Current player count',
    value: (m) => String(m.players),
  },
  {
    placeholder: '{maxplayers}',
    labelKey: 'monitorPlaceholder_maxplayers',
    description: 'Max player count',
    value: (m) => String(m.maxPlayers),
  },
  {
    placeholder: '{address}',
    labelKey: 'monitorPlaceholder_address',
    description: 'Server address (ip:port)',
    value: (m) => m.serverKey,
  },
  {
    placeholder: '{rulename}',
    labelKey: 'monitorPlaceholder_rulename',
    description: 'Matched rule name',
    value: (m) => m.matchedRule,
  },
  {
    placeholder: '{pattern}',
    labelKey: 'monitorPlaceholder_pattern',
    description: 'Matched map pattern',
    value: (m) => m.matchedPattern,
  },
  {
    placeholder: '{time}',
    labelKey: 'monitorPlaceholder_time',
    description: 'Notification time',
    value: () => new Date().toLocaleString(),
  },
  {
    placeholder: '{mapimage}',
    labelKey: null,
    description: 'Map preview image URL',
    value: (m) => monitorMapImageUrl(m.mapName),
  },
];

export const DEFAULT_MESSAGE_TEMPLATE = '🎮 {servername} | Map: {mapname} | Players: {players}/{maxplayers}';
export const DEFAULT_ALERT_TITLE = '🎮 Server Map Alert';
export const MONITOR_SIGNATURE = 'Tamel Server Monitor';
export const SERVERCHAN_API_URL = 'https://sctapi.ftqq.com';

/**
 * Fills the placeholders in, one kind after another in table order, whatever their letter case.
 * Each kind works on the text the kinds before it left, so a value that holds a later placeholder
 * (a server named "{mapname} fans") has it filled in too; the values are the match's own public
 * texts, so nothing but the message's wording can change.
 * `escapeServerText` treats the server's own texts for a target that would read them as markup.
 */
export function applyTemplate(
  template: string | null | undefined,
  match: MonitorMatch,
  escapeServerText?: (text: string) => string,
): string {
  let text = template ? template : DEFAULT_MESSAGE_TEMPLATE;
  for (const entry of TEMPLATE_PLACEHOLDERS) {
    const pattern = new RegExp(entry.placeholder.replace(/[{}]/g, '\\$&'), 'gi');
    if (!pattern.test(text)) continue;
    const raw = entry.value(match);
    const value = entry.fromServer && escapeServerText ? escapeServerText(raw) : raw;
    // A function, so "$&" and the like in a value stay as they are.
    text = text.replace(pattern, () => value);
  }
  return text;
}

// Read at each use; storage refused, the built-in site address serves.
const configuredBaseUrl = (): string => readSetting(SETTINGS.apiBaseUrl);

export function monitorMapImageUrl(mapName: string): string {
  const base = configuredBaseUrl();
  return mapName ? `${base}/mapimage/${encodeURIComponent(mapName)}.webp` : `${base}/mapimage/default_1.webp`;
}

export type PlaceholderLabels = Partial<Record<TranslationKey, string>>;

export function placeholderLabel(entry: TemplatePlaceholder, t: PlaceholderLabels): string {
  return (entry.labelKey && t[entry.labelKey]) || entry.description;
}
