// The forum's login endpoint: a form post of the Steam id and the security code, answered in JSON.
import { isNoServerReached } from '../core/api/network-failure';
import { sendRequest } from '../core/api/transport';
import { SERVICE_DEFAULT_TIMEOUT_MS } from '../shell/http/service-limits';
import { FORUM_LOGIN_PATH, FORUM_URL } from './forum-address';
import { readForumUser, type ForumUser } from './forum-user';

export type ForumLoginOutcome = { ok: true; user: ForumUser } | { ok: false; error: string };

const PREVIEW_LENGTH = 100;

/**
 * The login sets no bound of its own: the HTTP service's default, which the page's own fetch keeps
 * too, ends only a forum that takes the post and never answers.
 */
export const FORUM_LOGIN_TIMEOUT_MS = SERVICE_DEFAULT_TIMEOUT_MS;

// Fixed texts of the login, as the forum's users know them.
export const forumLoginTexts = {
  failed: '登录失败',
  unreadable: (body: string) => `响应解析失败: ${body.slice(0, PREVIEW_LENGTH)}`,
  network: (message: string) => `网络请求失败: 无法连接到服务器。请检查网络连接。(${message})`,
  cors: (message: string) => `跨域请求被阻止: ${message}`,
  thrown: (value: string) => `登录请求失败: ${value}`,
};

export function loginFormBody(steamid64: string, securecode: string): string {
  return new URLSearchParams([
    ['steamid64', steamid64],
    ['securecode', securecode],
  ]).toString();
}

function failureError(failure: unknown): string {
  if (!(failure instanceof Error)) return forumLoginTexts.thrown(String(failure));
  const { message } = failure;
  if (isNoServerReached(failure) || message.includes('Failed to fetch') || message.includes('NetworkError')) {
    return forumLoginTexts.network(message);
  }
  if (message.includes('CORS')) return forumLoginTexts.cors(message);
  return message;
}

function messageText(value: unknown): string | null {
  if (typeof value === 'string' && value !== '') return value;
  return typeof value === 'number' ? String(value) : null;
}

async function requestLogin(steamid64: string, securecode: string): Promise<Record<string, unknown>> {
  const url = FORUM_URL + FORUM_LOGIN_PATH;
  console.log('[Login] POST', url, 'steamid64:', steamid64);
  const response = await sendRequest(
    url,
    {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: loginFormBody(steamid64, securecode),
      timeout: FORUM_LOGIN_TIMEOUT_MS,
    },
    () => console.log('[Login] Shell HTTP service unavailable, using the page fetch'),
  );
  console.log('[Login] HTTP status:', response.status);
  const body = await response.text();
  if (!response.ok) {
    const preview = body ? ` - ${body.slice(0, PREVIEW_LENGTH)}` : '';
    throw new Error(`HTTP ${response.status}: ${response.statusText}${preview}`);
  }
  let answer: unknown;
  try {
    answer = JSON.parse(body);
  } catch {
    throw new Error(forumLoginTexts.unreadable(body));
  }
  return answer !== null && typeof answer === 'object' && !Array.isArray(answer)
    ? (answer as Record<string, unknown>)
    : {};
}

/** Never throws; the answer's body is not logged, since it carries the forum's auth value. */
export async function postForumLogin(steamid64: string, securecode: string): Promise<ForumLoginOutcome> {
  let answer: Record<string, unknown>;
  try {
    answer = await requestLogin(steamid64, securecode);
  } catch (failure) {
    // Only the kind: a body quoted in the text might hold what the forum answered.
    console.error('[Login] Request failed:', failure instanceof Error ? failure.name : typeof failure);
    return { ok: false, error: failureError(failure) };
  }
  const user = answer.success === true ? readForumUser(answer.data) : null;
  if (user) {
    console.log('[Login] Logged in as', user.username);
    return { ok: true, user };
  }
  const error = messageText(answer.message) ?? forumLoginTexts.failed;
  console.warn('[Login] The forum refused the login:', error);
  return { ok: false, error };
}
