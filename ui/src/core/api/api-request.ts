import { logError, logInfo, logWarn } from '../log/operation-log';
import { ApiError, isRetryableError } from './api-error';
import { apiTexts } from './api-texts';
import { CLIENT_USER_AGENT, getApiBaseUrl } from './config';
import { isNoServerReached } from './network-failure';
import { getApiToken } from './token-store';
import { sendRequest, type SendInit } from './transport';

export interface ApiRequestOptions {
  method?: string;
  body?: BodyInit | null;
  headers?: HeadersInit;
  /** Ends the request, and with it every retry still to come. */
  signal?: AbortSignal;
}

const LOG_TAG = 'API';

/**
 * Whole exchange of one site request. A site that takes the connection and never answers fails
 * three attempts with their waits in about a minute, while a slow site still has ample time for
 * its largest answer, a whole list.
 */
export const SITE_REQUEST_TIMEOUT_MS = 20_000;

/** Later entries replace earlier ones of the same name, whatever their case. */
function mergeHeaders(target: Record<string, string>, source: HeadersInit | undefined): void {
  if (!source) return;
  const entries =
    source instanceof Headers ? [...source.entries()] : Array.isArray(source) ? source : Object.entries(source);
  for (const [name, value] of entries) {
    for (const existing of Object.keys(target)) {
      if (existing.toLowerCase() === name.toLowerCase()) delete target[existing];
    }
    target[name] = value;
  }
}

export function buildRequestHeaders(extra?: HeadersInit): Record<string, string> {
  const headers: Record<string, string> = {
    'Content-Type': 'application/json',
    'User-Agent': CLIENT_USER_AGENT,
    'X-Client-UA': CLIENT_USER_AGENT,
  };
  const token = getApiToken();
  if (token) headers.Authorization = `Bearer ${token}`;
  mergeHeaders(headers, extra);
  return headers;
}

async function readAnswer<T>(response: Response, url: string): Promise<T> {
  if (!response.ok) {
    let body: string;
    try {
      body = await response.text();
    } catch {
      body = '';
    }
    throw new ApiError(url, response.status, response.statusText, body);
  }
  const value = (await response.json()) as T;
  console.log('[API] 响应成功:', value);
  return value;
}

export async function apiRequest<T = unknown>(path: string, options: ApiRequestOptions = {}): Promise<T> {
  const base = getApiBaseUrl();
  const url = base + path;
  const method = options.method ?? 'GET';
  logInfo(LOG_TAG, `${method} ${path}`);
  console.log(`[API] ${method} ${url}`);
  const init: SendInit = {
    ...options,
    method,
    headers: buildRequestHeaders(options.headers),
    timeout: SITE_REQUEST_TIMEOUT_MS,
  };
  try {
    const response = await sendRequest(url, init, () => {
      console.log('[API] Shell HTTP service unavailable, using the page fetch');
    });
    return await readAnswer<T>(response, url);
  } catch (error) {
    if (isNoServerReached(error)) {
      logError(LOG_TAG, `Network error: ${path}`);
      throw new Error(apiTexts.networkFailed(url, base), { cause: error });
    }
    if (error instanceof ApiError) logError(LOG_TAG, `${method} ${path} → ${error.status}`);
    throw error;
  }
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Transient failures are tried again after 1 s, then 2 s, and so on. */
export async function apiRequestWithRetry<T = unknown>(
  path: string,
  options: ApiRequestOptions = {},
  attempts = 3,
): Promise<T> {
  for (let k = 0; ; k++) {
    try {
      return await apiRequest<T>(path, options);
    } catch (error) {
      if (k >= attempts - 1 || options.signal?.aborted || !isRetryableError(error)) throw error;
      const delay = 1000 * 2 ** k;
      logWarn(LOG_TAG, `Retry ${k + 1}/${attempts} ${path}`);
      console.warn(`[API] Attempt ${k + 1}/${attempts} failed, retrying in ${delay}ms...`, error);
      await sleep(delay);
      options.signal?.throwIfAborted();
    }
  }
}
