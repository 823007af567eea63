// The monitor's stored records: one rule per watched set of servers, and the alert settings that
// every rule shares.

export interface MonitorRule {
  id: string;
  name: string;
  enabled: boolean;
  /** Always "selected"; kept for the stored form. */
  serverMode: string;
  /** Server address texts, in the order the user ticked them. */
  selectedServers: string[];
  mapPatterns: string[];
  minPlayers: number;
  notifyDesktop: boolean;
  notifyDiscord: boolean;
  discordWebhookUrl: string;
  notifyServerChan: boolean;
  serverChanKey: string;
  cooldownSeconds: number;
  /** A rule stored without it counts as 1. */
  requiredMatches?: number;
  /** A rule stored without it counts as false. */
  autoJoin?: boolean;
  createdAt: string;
  [extra: string]: unknown;
}

export interface MonitorNotifySettings {
  notifyDesktop: boolean;
  notifyDiscord: boolean;
  discordWebhookUrl: string;
  notifyServerChan: boolean;
  serverChanKey: string;
  notifyCustomWebhook: boolean;
  customWebhookUrl: string;
  customMessageTemplate: string;
  alertTitle: string;
  [extra: string]: unknown;
}

export const DEFAULT_NOTIFY_SETTINGS: Readonly<MonitorNotifySettings> = Object.freeze({
  notifyDesktop: true,
  notifyDiscord: false,
  discordWebhookUrl: '',
  notifyServerChan: false,
  serverChanKey: '',
  notifyCustomWebhook: false,
  customWebhookUrl: '',
  customMessageTemplate: '',
  alertTitle: '',
});

export const COOLDOWN_CHOICES = [60, 300, 600, 1800, 3600] as const;
export const REQUIRED_MATCH_CHOICES = [1, 2, 3, 5] as const;
export const INTERVAL_CHOICES = [30, 60, 120, 300, 600] as const;

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

function randomTail(length: number): string {
  const bytes = new Uint8Array(length);
  crypto.getRandomValues(bytes);
  // 252 = 7 x 36: bytes above it would favour the first digits, so they are drawn again.
  let tail = '';
  for (const byte of bytes) tail += byte < 252 ? BASE36[byte % 36] : BASE36[Math.floor(Math.random() * 36)];
  return tail;
}

export function newRuleId(): string {
  return `rule_${Date.now()}_${randomTail(9)}`;
}

export function createDefaultRule(): MonitorRule {
  return {
    id: newRuleId(),
    name: '',
    enabled: true,
    serverMode: 'selected',
    selectedServers: [],
    mapPatterns: [],
    minPlayers: 0,
    notifyDesktop: true,
    notifyDiscord: false,
    discordWebhookUrl: '',
    notifyServerChan: false,
    serverChanKey: '',
    cooldownSeconds: 60,
    requiredMatches: 1,
    autoJoin: false,
    createdAt: new Date().toISOString(),
  };
}

export const requiredMatchesOf = (rule: MonitorRule): number =>
  typeof rule.requiredMatches === 'number' && rule.requiredMatches > 0 ? rule.requiredMatches : 1;

export const autoJoinOf = (rule: MonitorRule): boolean => rule.autoJoin === true;

/** A rule that takes part in checks. */
export const isActiveRule = (rule: MonitorRule): boolean => rule.enabled && rule.mapPatterns.length > 0;

/** Distinct addresses of the given rules, in first appearance order. */
export function distinctAddresses(rules: readonly MonitorRule[]): string[] {
  const seen = new Set<string>();
  for (const rule of rules) for (const address of rule.selectedServers) seen.add(address);
  return [...seen];
}
