// One monitor check: query every watched server in turn, match maps against the rules, raise
// the alerts the check memory lets through, and join the first server of an auto-join rule.
import { parseServerAddress, queryServerA2s, type ServerAddress } from '../../servers';
import { buildSteamJoinUrl } from '../../servers';
import { sendDesktopAlert, sendDiscordAlert, sendServerChanAlert, sendWebhookAlert } from './alert-channels';
import {
  bumpMatchStreak,
  isInCooldown,
  isSameMapAlerted,
  recordAlertedMap,
  recordAlertTime,
  recordSeenMap,
  resetMatchStreak,
} from './check-memory';
import { openJoinLink } from '../../servers';
import { emptyCheckResult, type MonitorCheckResult, type MonitorMatch, type MonitoredServer } from './monitor-match';
import {
  autoJoinOf,
  distinctAddresses,
  isActiveRule,
  requiredMatchesOf,
  type MonitorNotifySettings,
  type MonitorRule,
} from './monitor-rule';
import { loadNotifySettings } from './monitor-storage';
import { redactSecrets } from './redact';
import { matchMapPattern } from './match-pattern';
import { applyTemplate } from './templates';

interface Snapshot extends MonitoredServer {
  address: ServerAddress;
}

const numberOr = (value: unknown, fallback: number): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;

async function takeSnapshot(key: string, address: ServerAddress): Promise<Snapshot> {
  const offline: Snapshot = {
    key,
    address,
    name: key,
    mapName: '',
    players: 0,
    maxPlayers: 0,
    isOnline: false,
    gameName: '',
  };
  try {
    const info = await queryServerA2s(address.ip, address.port);
    if (!info.success) return offline;
    return {
      key,
      address,
      name: info.name || key,
      mapName: info.map_name || '',
      players: numberOr(info.real_players, numberOr(info.players, 0)),
      maxPlayers: numberOr(info.max_players, 0),
      isOnline: true,
      gameName: info.game || '',
    };
  } catch (error) {
    console.error(`[Monitor] A2S query failed for ${key}:`, error);
    return offline;
  }
}

const failureText = (error: unknown): string => (error instanceof Error ? error.message : String(error));

async function guarded(label: string, secrets: string[], send: () => Promise<unknown>): Promise<void> {
  try {
    await send();
  } catch (error) {
    console.error(label, redactSecrets(failureText(error), secrets));
  }
}

async function sendAlerts(match: MonitorMatch, settings: MonitorNotifySettings): Promise<void> {
  const message = applyTemplate(settings.customMessageTemplate, match);
  const titleTemplate = settings.alertTitle ? settings.alertTitle : null;
  if (settings.notifyDesktop) {
    const title = titleTemplate ? applyTemplate(titleTemplate, match) : `🎮 ${match.serverName}`;
    await guarded('[Monitor] Desktop notification failed:', [], () => sendDesktopAlert(title, message));
  }
  if (settings.notifyDiscord && settings.discordWebhookUrl) {
    const url = settings.discordWebhookUrl;
    await guarded('[Monitor] Discord notification failed:', [url], () => sendDiscordAlert(url, match, titleTemplate));
  }
  if (settings.notifyServerChan && settings.serverChanKey) {
    const key = settings.serverChanKey;
    await guarded('[Monitor] ServerChan notification failed:', [key], () =>
      sendServerChanAlert(key, match, titleTemplate),
    );
  }
  if (settings.notifyCustomWebhook && settings.customWebhookUrl) {
    const url = settings.customWebhookUrl;
    await guarded('[Monitor] Custom webhook notification failed:', [url], () => sendWebhookAlert(url, match, message));
  }
}

/** True when a join link went out; an address that makes no plain link joins nothing. */
async function autoJoin(server: Snapshot): Promise<boolean> {
  const link = buildSteamJoinUrl(server.address.ip, server.address.port, null, server.gameName);
  if (link === null) {
    console.error(`[Monitor] Auto-join skipped, no join link for ${server.key}`);
    return false;
  }
  await openJoinLink(link);
  return true;
}

function buildMatch(rule: MonitorRule, server: Snapshot, pattern: string): MonitorMatch {
  return {
    serverKey: server.key,
    serverName: server.name,
    mapName: server.mapName,
    players: server.players,
    maxPlayers: server.maxPlayers,
    matchedRule: rule.name,
    matchedPattern: pattern,
    matchedAt: new Date().toISOString(),
  };
}

export async function runMonitorCheck(rules: readonly MonitorRule[]): Promise<MonitorCheckResult> {
  const active = rules.filter(isActiveRule);
  if (active.length === 0) return emptyCheckResult();
  const settings = loadNotifySettings();
  const matched: MonitorMatch[] = [];
  const currentMatches: MonitorMatch[] = [];
  let autoJoined: MonitorMatch | null = null;
  try {
    const addresses = distinctAddresses(active);
    if (addresses.length === 0) return emptyCheckResult();

    // One server at a time: a check lasts the sum of its queries, and never floods a host.
    const snapshots: Snapshot[] = [];
    for (const key of addresses) {
      const address = parseServerAddress(key);
      if (!address) continue;
      snapshots.push(await takeSnapshot(key, address));
    }
    if (snapshots.length === 0) return emptyCheckResult();

    for (const rule of active) {
      const watched = new Set(rule.selectedServers);
      for (const server of snapshots) {
        if (!watched.has(server.key)) continue;
        if (!server.isOnline || server.players < rule.minPlayers) continue;
        const pattern = rule.mapPatterns.find((p) => matchMapPattern(server.mapName, p));
        if (pattern === undefined) {
          resetMatchStreak(rule.id, server.key);
          recordSeenMap(rule.id, server.key, server.mapName);
          continue;
        }
        // The first accepting pattern decides: one streak step per rule, server and check.
        const match = buildMatch(rule, server, pattern);
        currentMatches.push(match);
        const required = requiredMatchesOf(rule);
        const streak = bumpMatchStreak(rule.id, server.key, server.mapName);
        const held =
          streak < required ||
          isInCooldown(rule.id, server.key, rule.cooldownSeconds) ||
          isSameMapAlerted(rule.id, server.key, server.mapName, required);
        if (!held) {
          matched.push(match);
          recordAlertTime(rule.id, server.key);
          recordAlertedMap(rule.id, server.key, server.mapName);
          await sendAlerts(match, settings);
          if (autoJoinOf(rule) && autoJoined === null && (await autoJoin(server))) autoJoined = match;
        }
        recordSeenMap(rule.id, server.key, server.mapName);
      }
    }
    return { matched, currentMatches, autoJoined, error: null };
  } catch (error) {
    const message = redactSecrets(failureText(error), secretsOf(settings));
    console.error('[Monitor] Check failed:', message);
    return emptyCheckResult(message);
  }
}

function secretsOf(settings: MonitorNotifySettings): string[] {
  return [settings.discordWebhookUrl, settings.serverChanKey, settings.customWebhookUrl];
}
