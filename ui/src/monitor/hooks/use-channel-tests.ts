// The test buttons of the alert channels: each shows its outcome for three seconds.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { sendDesktopAlert, sendDiscordAlert, sendServerChanAlert, sendWebhookAlert } from '../logic/alert-channels';
import { testMatch } from '../logic/monitor-match';
import type { MonitorNotifySettings } from '../logic/monitor-rule';
import { applyTemplate } from '../logic/templates';

export type ChannelName = 'desktop' | 'discord' | 'serverchan' | 'webhook';
export type TestState = 'idle' | 'testing' | 'success' | 'failed';

export const TEST_RESULT_MS = 3000;

const IDLE: Record<ChannelName, TestState> = { desktop: 'idle', discord: 'idle', serverchan: 'idle', webhook: 'idle' };

function send(channel: ChannelName, settings: MonitorNotifySettings): Promise<boolean> | null {
  const title = settings.alertTitle ? settings.alertTitle : null;
  switch (channel) {
    case 'desktop':
      return sendDesktopAlert('🎮 Test Notification', 'Server Monitor is working correctly!');
    case 'discord':
      return settings.discordWebhookUrl ? sendDiscordAlert(settings.discordWebhookUrl, testMatch(), title) : null;
    case 'serverchan':
      return settings.serverChanKey ? sendServerChanAlert(settings.serverChanKey, testMatch(), title) : null;
    case 'webhook': {
      if (!settings.customWebhookUrl) return null;
      const match = testMatch();
      return sendWebhookAlert(settings.customWebhookUrl, match, applyTemplate(settings.customMessageTemplate, match));
    }
  }
}

export function useChannelTests(settings: MonitorNotifySettings) {
  const [states, setStates] = useState(IDLE);
  const latest = useRef(settings);
  useLayoutEffect(() => {
    latest.current = settings;
  });
  const timers = useRef(new Map<ChannelName, ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach((timer) => clearTimeout(timer));
  }, []);

  const runTest = useCallback(async (channel: ChannelName) => {
    const sending = send(channel, latest.current);
    if (!sending) return;
    clearTimeout(timers.current.get(channel));
    setStates((s) => ({ ...s, [channel]: 'testing' }));
    const ok = await sending.catch(() => false);
    setStates((s) => ({ ...s, [channel]: ok ? 'success' : 'failed' }));
    timers.current.set(
      channel,
      setTimeout(() => setStates((s) => ({ ...s, [channel]: 'idle' })), TEST_RESULT_MS),
    );
  }, []);

  return { states, runTest };
}
