// Alert texts: the placeholders of the title and message templates, and the map picture address.
import { SITE_URL } from '../core/api/config';
import type { TranslationKey } from '../core/i18n/en';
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
  { placeholder: '{servername}', labelKey: 'monitorPlaceholder_servername', description: 'Server name', fromServer: true, value: (m) => m.serverName },
  { placeholder: '{mapname}', labelKey: 'monitorPlaceholder_mapname', description: 'Current map name', fromServer: true, value: (m) => m.mapName },
  { placeholder: '{players}', labelKey: 'monitorPlaceholder_players', description: 'Current player count', value: (m) => String(m.players) },
  { placeholder: '{maxplayers}', labelKey: 'monitorPlaceholder_maxplayers', description: 'Max player count', value: (m) => String(m.maxPlayers) },
  { placeholder: '{address}', labelKey: 'monitorPlaceholder_address', description: 'Server address (ip:port)', value: (m) => m.serverKey },
  { placeholder: '{rulename}', labelKey: 'monitorPlaceholder_rulename', description: 'Matched rule name', value: (m) => m.matchedRule },
  { placeholder: '{pattern}', labelKey: 'monitorPlaceholder_pattern', description: 'Matched map pattern', value: (m) => m.matchedPattern },
  { placeholder: '{time}', labelKey: 'monitorPlaceholder_time', description: 'Notification time', value: () => new Date().toLocaleString() },
  { placeholder: '{mapimage}', labelKey: null, description: 'Map preview image URL', value: (m) => monitorMapImageUrl(m.mapName) },
];

export const DEFAULT_MESSAGE_TEMPLATE = '🎮 {servername} | Map: {mapname} | Players: {players}/{maxplayers}';
export const DEFAULT_ALERT_TITLE = '🎮 Server Map Alert';
export const MONITOR_SIGNATURE = 'Tamel Server Monitor';
export const SERVERCHAN_API_URL = 'https://sctapi.ftqq.com';

const PLACEHOLDER_PATTERN = new RegExp(
  TEMPLATE_PLACEHOLDERS.map((p) => p.placeholder.replace(/[{}]/g, '\\$&')).join('|'),
  'gi',
);

/**
 * Fills the placeholders in, whatever their letter case. One pass over the template: a value is
 * never read again, so a server that names itself "{address}" shows that name, not an address.
 * `escapeServerText` treats the server's own texts for a target that would read them as markup.
 */
export function applyTemplate(
  template: string | null | undefined,
  match: MonitorMatch,
  escapeServerText?: (text: string) => string,
): string {
  const text = template ? template : DEFAULT_MESSAGE_TEMPLATE;
  return text.replace(PLACEHOLDER_PATTERN, (found) => {
    const entry = TEMPLATE_PLACEHOLDERS.find((p) => p.placeholder === found.toLowerCase());
    if (!entry) return found;
    const value = entry.value(match);
    return entry.fromServer && escapeServerText ? escapeServerText(value) : value;
  });
}

function configuredBaseUrl(): string {
  try {
    const stored = localStorage.getItem('apiBaseUrl');
    if (stored) return stored;
  } catch {
    // Storage refused: the built-in site address serves.
  }
  return SITE_URL;
}

export function monitorMapImageUrl(mapName: string): string {
  const base = configuredBaseUrl();
  return mapName
    ? `${base}/mapimage/${encodeURIComponent(mapName)}.webp`
    : `${base}/mapimage/default_1.webp`;
}

export type PlaceholderLabels = Partial<Record<TranslationKey, string>>;

export function placeholderLabel(entry: TemplatePlaceholder, t: PlaceholderLabels): string {
  return (entry.labelKey && t[entry.labelKey]) || entry.description;
}
