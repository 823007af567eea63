// The forum's daily check-in: a form post of the account's uid and auth value, answered in JSON.
// Sent through the program's HTTP service, and again through the page's own fetch if that fails.
import { CLIENT_USER_AGENT } from '../core/api/config';
import { isNoServerReached } from '../core/api/network-failure';
import { fetchWithTimeout, isTimedOut } from '../core/api/timed-fetch';
import { SERVICE_DEFAULT_TIMEOUT_MS } from '../shell/http/service-limits';
import { loadHttp } from '../shell/services';
import { CHECKIN_PATH, FORUM_URL } from './forum-address';

/**
 * Each road's whole exchange, no shorter than the HTTP service's own: a first road that gave up on a
 * slow forum would have the second post the check-in again. One that never answers ends in two minutes.
 */
export const CHECK_IN_TIMEOUT_MS = SERVICE_DEFAULT_TIMEOUT_MS;

export interface CheckInResult {
  /** 1 when the check-in succeeded. */
  status: unknown;
  message: string;
}

export const checkInTexts = {
  done: '签到完成',
  status: (status: number) => `请求失败: ${status}`,
  network: '网络请求失败，请检查网络连接',
  failed: '签到请求失败，请稍后重试',
};

export function checkInBody(uid: number | string, auth: string): string {
  return new URLSearchParams([
    ['uid', String(uid)],
    ['auth', auth],
  ]).toString();
}

export function readCheckInResult(answer: unknown): CheckInResult {
  const raw =
    answer !== null && typeof answer === 'object' && !Array.isArray(answer) ? (answer as Record<string, unknown>) : {};
  const { status, message } = raw;
  let text = checkInTexts.done;
  if (typeof message === 'string') text = message;
  else if (typeof message === 'number' || typeof message === 'boolean') text = String(message);
  return { status: status ?? 0, message: text };
}

async function readAnswer(response: Response): Promise<CheckInResult> {
  if (!response.ok) throw new Error(checkInTexts.status(response.status));
  return readCheckInResult(await response.json());
}

/** The text shown for a check-in that failed on both roads. */
export function checkInError(failure: unknown): string {
  if (isNoServerReached(failure)) return checkInTexts.network;
  // The forum took the post and said nothing: it may have counted it, so later, not the network.
  if (isTimedOut(failure)) return checkInTexts.failed;
  if (failure instanceof Error) return failure.message;
  return checkInTexts.failed;
}

/** Throws when the second road fails as well; the body (with the auth value) is never logged. */
export async function postCheckIn(uid: number | string, auth: string): Promise<CheckInResult> {
  const url = FORUM_URL + CHECKIN_PATH;
  const body = checkInBody(uid, auth);
  const contentType = 'application/x-www-form-urlencoded';
  try {
    const http = await loadHttp();
    return await readAnswer(
      await http.fetch(url, {
        method: 'POST',
        headers: { 'Content-Type': contentType, 'User-Agent': CLIENT_USER_AGENT },
        body,
        timeout: CHECK_IN_TIMEOUT_MS,
      }),
    );
  } catch (failure) {
    console.warn('[CheckIn] Shell HTTP service unavailable, using the page fetch:', failure);
  }
  return readAnswer(
    await fetchWithTimeout(
      url,
      {
        method: 'POST',
        credentials: 'include',
        headers: { 'Content-Type': contentType, 'User-Agent': CLIENT_USER_AGENT, 'X-Client-UA': CLIENT_USER_AGENT },
        body,
      },
      CHECK_IN_TIMEOUT_MS,
    ),
  );
}
