// The HTTP service: requests leave from the desktop program (its own cookie store, no page CORS),
// and the answer comes back whole as a page Response.

import { callService, type FetchAnswer } from '../commands';
import { invalidAnswer } from '../errors';
import { decodeBase64, encodeBase64 } from './base64';

export type ShellFetchInit = RequestInit & {
  /** Milliseconds allowed for connecting; the program's default when absent. */
  connectTimeout?: number;
  /** Milliseconds allowed for the whole exchange, redirects and body included; the program's default when absent. */
  timeout?: number;
};

const COMMAND = 'plugin:http|fetch';
const NORMALISED_METHODS = ['DELETE', 'GET', 'HEAD', 'OPTIONS', 'POST', 'PUT'];
const NULL_BODY_STATUSES = [101, 103, 204, 205, 304];

function normaliseMethod(method: string | undefined): string {
  const given = method ?? 'GET';
  const upper = given.toUpperCase();
  return NORMALISED_METHODS.includes(upper) ? upper : given;
}

// Pairs in the caller's order and spelling; `new Headers` only checks them (it has no forbidden names).
function headerPairs(init: HeadersInit | undefined): [string, string][] {
  if (!init) return [];
  const pairs: [string, string][] =
    init instanceof Headers
      ? [...init.entries()]
      : Array.isArray(init)
        ? init.map((pair) => {
            if (pair.length !== 2) throw new TypeError('A header must be a pair of name and value');
            return [String(pair[0]), String(pair[1])];
          })
        : Object.entries(init).map(([name, value]) => [name, String(value)]);
  new Headers(pairs);
  return pairs;
}

function hasHeader(pairs: [string, string][], name: string): boolean {
  return pairs.some(([given]) => given.toLowerCase() === name);
}

// The bytes (as Base64) and implied content type that the page's own fetch would send for this body.
async function encodeBody(body: BodyInit | null | undefined, pairs: [string, string][]): Promise<string | null> {
  if (body === null || body === undefined) return null;
  const extracted = new Response(body);
  const type = extracted.headers.get('content-type');
  if (type && !hasHeader(pairs, 'content-type')) pairs.push(['Content-Type', type]);
  return encodeBase64(new Uint8Array(await extracted.arrayBuffer()));
}

function isAnswer(value: unknown): value is FetchAnswer {
  if (typeof value !== 'object' || value === null) return false;
  const answer = value as Record<string, unknown>;
  return (
    Number.isInteger(answer.status) &&
    typeof answer.statusText === 'string' &&
    Array.isArray(answer.headers) &&
    typeof answer.url === 'string' &&
    typeof answer.body === 'string'
  );
}

function toResponse(answer: FetchAnswer, method: string): Response {
  if (answer.status < 200 || answer.status > 599) {
    throw new Error(`The desktop shell answered ${COMMAND} with status ${answer.status}`);
  }
  const headers = new Headers();
  for (const pair of answer.headers) {
    if (!Array.isArray(pair) || pair.length !== 2) continue;
    try {
      headers.append(String(pair[0]), String(pair[1]));
    } catch {
      // A header the page cannot hold (a byte outside Latin-1, say) is dropped, not the answer.
    }
  }
  const empty = NULL_BODY_STATUSES.includes(answer.status) || method === 'HEAD';
  const bytes = decodeBase64(answer.body);
  const response = new Response(empty ? null : (bytes as Uint8Array<ArrayBuffer>), {
    status: answer.status,
    statusText: answer.statusText,
    headers,
  });
  Object.defineProperty(response, 'url', { value: answer.url });
  return response;
}

function abortReason(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException('The operation was aborted.', 'AbortError');
}

// An abort settles the page's promise at once; the program finishes the request on its own.
function raceAbort<T>(work: Promise<T>, signal: AbortSignal | null | undefined): Promise<T> {
  if (!signal) return work;
  if (signal.aborted) return Promise.reject(abortReason(signal));
  return new Promise<T>((resolve, reject) => {
    const onAbort = () => reject(abortReason(signal));
    signal.addEventListener('abort', onAbort, { once: true });
    work.then(resolve, reject).finally(() => signal.removeEventListener('abort', onAbort));
  });
}

export async function fetch(input: string, init: ShellFetchInit = {}): Promise<Response> {
  const { signal, connectTimeout, timeout } = init;
  if (signal?.aborted) throw abortReason(signal);
  const url = new URL(input, globalThis.location?.href).href;
  const method = normaliseMethod(init.method);
  if ((method === 'GET' || method === 'HEAD') && init.body !== null && init.body !== undefined) {
    throw new TypeError('Request with GET/HEAD method cannot have body.');
  }
  for (const [name, value] of [
    ['connectTimeout', connectTimeout],
    ['timeout', timeout],
  ] as const) {
    if (value !== undefined && !(Number.isFinite(value) && value >= 0)) {
      throw new TypeError(`${name} must be a number of milliseconds`);
    }
  }
  const headers = headerPairs(init.headers);
  const body = await encodeBody(init.body, headers);
  const answer = await raceAbort(
    callService(COMMAND, {
      method,
      url,
      headers,
      body,
      connectTimeout: connectTimeout === undefined ? null : Math.round(connectTimeout),
      timeout: timeout === undefined ? null : Math.round(timeout),
      redirect: init.redirect ?? null,
    }),
    signal,
  );
  if (!isAnswer(answer)) throw invalidAnswer(COMMAND);
  return toResponse(answer, method);
}
