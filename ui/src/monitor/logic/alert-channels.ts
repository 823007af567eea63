// The four ways an alert reaches the user. Every sender answers whether the alert went out and
// never throws; failures are written to the console without the webhook address or send key.
import { showToast } from '../../core/toast/toast-queue';
import { loadNotification } from '../../shell/services';
import type { MonitorMatch } from './monitor-match';
import { redactSecrets } from './redact';
import {
  applyTemplate,
  DEFAULT_ALERT_TITLE,
  monitorMapImageUrl,
  MONITOR_SIGNATURE,
  SERVERCHAN_API_URL,
} from './templates';
import { isWebhookAddress, postJson } from './webhook-transport';

const DISCORD_COLOR = 0x5865f2;
const SERVERCHAN_KEY = /^[A-Za-z0-9]+$/;

const failureText = (error: unknown): string => (error instanceof Error ? error.message : String(error));

function logFailure(label: string, error: unknown, secrets: readonly string[]): void {
  console.error(label, redactSecrets(failureText(error), secrets));
}

/**
 * A game server's name and map are its owner's texts. Chat services render Markdown, so they are
 * escaped there: "[free skins](https://…)" must not become a disguised link in the user's channel.
 * Escaped characters show as themselves.
 */
export function escapeMarkdown(text: string): string {
  return text.replace(/\r\n|[\r\n\u2028\u2029]/g, ' ').replace(/[\\`*_~|<>[\]()#]/g, '\\$&');
}

async function accepted(response: Response): Promise<boolean> {
  await response.body?.cancel().catch(() => undefined);
  return response.status >= 200 && response.status <= 299;
}

async function notifyThroughShell(title: string, body: string): Promise<void> {
  const notification = await loadNotification();
  let permitted = await notification.isPermissionGranted();
  if (!permitted) permitted = (await notification.requestPermission()) === 'granted';
  if (permitted) await notification.sendNotification({ title, body });
}

async function notifyThroughPage(title: string, body: string): Promise<void> {
  if (typeof Notification === 'undefined') throw new Error('this page has no notifications');
  if (Notification.permission === 'default') await Notification.requestPermission();
  if (Notification.permission === 'granted') new Notification(title, { body, icon: '/favicon.ico' });
}

/** The toast always shows, so the answer is always true. */
export async function sendDesktopAlert(title: string, body: string): Promise<boolean> {
  showToast(title, body, 'info', 8000);
  try {
    await notifyThroughShell(title, body);
  } catch {
    try {
      await notifyThroughPage(title, body);
    } catch (error) {
      console.error('[Monitor] System notification failed:', error);
    }
  }
  return true;
}

export async function sendDiscordAlert(
  webhookUrl: string,
  match: MonitorMatch,
  titleTemplate: string | null,
): Promise<boolean> {
  if (!isWebhookAddress(webhookUrl)) return false;
  const field = (name: string, value: string) => ({ name, value, inline: true });
  const embed = {
    title: titleTemplate ? applyTemplate(titleTemplate, match, escapeMarkdown) : DEFAULT_ALERT_TITLE,
    color: DISCORD_COLOR,
    fields: [
      field('🖥️ Server', escapeMarkdown(match.serverName)),
      field('🗺️ Map', escapeMarkdown(match.mapName)),
      field('👥 Players', `${match.players}/${match.maxPlayers}`),
      field('📍 Address', match.serverKey),
      field('📋 Rule', match.matchedRule),
      field('🔍 Pattern', match.matchedPattern),
    ],
    image: { url: monitorMapImageUrl(match.mapName) },
    timestamp: new Date().toISOString(),
    footer: { text: MONITOR_SIGNATURE },
  };
  try {
    return await accepted(await postJson(webhookUrl, { embeds: [embed] }));
  } catch (error) {
    logFailure('[Monitor] Discord webhook failed:', error, [webhookUrl]);
    return false;
  }
}

// Every value must stay inside its table cell.
const oneLine = (text: string) => text.replace(/\r\n|[\r\n\u2028\u2029]/g, ' ');
const cell = (text: string) => oneLine(text).replace(/\|/g, '\\|');

export function serverChanDescription(match: MonitorMatch, titleTemplate: string | null): string {
  return [
    `## ${titleTemplate ? oneLine(applyTemplate(titleTemplate, match, escapeMarkdown)) : 'Server Map Alert'}`,
    '',
    '| Info | Detail |',
    '| --- | --- |',
    `| 🖥️ Server | ${escapeMarkdown(match.serverName)} |`,
    `| 🗺️ Map | ${escapeMarkdown(match.mapName)} |`,
    `| 👥 Players | ${match.players}/${match.maxPlayers} |`,
    `| 📍 Address | ${cell(match.serverKey)} |`,
    `| 📋 Rule | ${cell(match.matchedRule)} |`,
    `| 🔍 Pattern | ${cell(match.matchedPattern)} |`,
    '',
    `> ${MONITOR_SIGNATURE} — ${new Date().toLocaleString()}`,
  ].join('\n');
}

export async function sendServerChanAlert(
  sendKey: string,
  match: MonitorMatch,
  titleTemplate: string | null,
): Promise<boolean> {
  if (!SERVERCHAN_KEY.test(sendKey)) return false;
  const title = titleTemplate ? applyTemplate(titleTemplate, match) : `🎮 ${match.serverName} - ${match.mapName}`;
  const body = { title, desp: serverChanDescription(match, titleTemplate) };
  try {
    return await accepted(await postJson(`${SERVERCHAN_API_URL}/${encodeURIComponent(sendKey)}.send`, body));
  } catch (error) {
    logFailure('[Monitor] Server Chan notification failed:', error, [sendKey]);
    return false;
  }
}

export async function sendWebhookAlert(webhookUrl: string, match: MonitorMatch, message: string): Promise<boolean> {
  if (!isWebhookAddress(webhookUrl)) return false;
  const body = {
    event: 'map_alert',
    server_name: match.serverName,
    map_name: match.mapName,
    players: match.players,
    max_players: match.maxPlayers,
    address: match.serverKey,
    rule_name: match.matchedRule,
    matched_pattern: match.matchedPattern,
    timestamp: new Date().toISOString(),
    message: message || applyTemplate('', match),
    map_image_url: monitorMapImageUrl(match.mapName),
  };
  try {
    return await accepted(await postJson(webhookUrl, body));
  } catch (error) {
    logFailure('[Monitor] Custom webhook failed:', error, [webhookUrl]);
    return false;
  }
}
