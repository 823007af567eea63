// The notification service: desktop notifications through the program.

import { callService } from '../commands';

export interface NotificationOptions {
  title: string;
  body?: string;
  icon?: string;
}

/** True only once the user granted notifications; "default" counts as not granted. */
export async function isPermissionGranted(): Promise<boolean> {
  return (await callService('plugin:notification|is_permission_granted', {})) === true;
}

export async function requestPermission(): Promise<NotificationPermission> {
  const answer = await callService('plugin:notification|request_permission', {});
  return answer === 'granted' || answer === 'denied' ? answer : 'default';
}

/** Resolves once the desktop shows it; rejects when it cannot (no notification daemon, say). */
export async function sendNotification(options: NotificationOptions | string): Promise<void> {
  const { title, body, icon } =
    typeof options === 'string' ? { title: options, body: undefined, icon: undefined } : options;
  await callService('plugin:notification|notify', { title, body: body ?? null, icon: icon ?? null });
}
