import { afterEach, describe, expect, it } from 'vitest';
import { installTestBridge, removeTestBridge } from '../test-bridge';
import { decodeBase64, encodeBase64 } from './base64';
import { fetch } from './index';

const text = (s: string) => encodeBase64(new TextEncoder().encode(s));

function answer(overrides: Record<string, unknown> = {}) {
  return {
    status: 200,
    statusText: 'OK',
    headers: [['Content-Type', 'application/json']],
    url: 'https://site.test/a',
    body: text('{"ok":true}'),
    ...overrides,
  };
}

afterEach(removeTestBridge);

describe('the request the program receives', () => {
  it("passes method, headers in the caller's spelling, text body and both time-outs", async () => {
    const calls = installTestBridge(() => answer());
    await fetch('https://site.test/api/login', {
      method: 'post',
      headers: { 'Content-Type': 'application/json', 'User-Agent': 'Vorn/1.8.0', 'X-Client-UA': 'Vorn/1.8.0' },
      body: '{"a":1}',
      connectTimeout: 5000,
      timeout: 20_000.4,
    });
    expect(calls).toEqual([
      {
        cmd: 'plugin:http|fetch',
        args: {
          method: 'POST',
          url: 'https://site.test/api/login',
          headers: [
            ['Content-Type', 'application/json'],
            ['User-Agent', 'Vorn/1.8.0'],
            ['X-Client-UA', 'Vorn/1.8.0'],
          ],
          body: text('{"a":1}'),
          connectTimeout: 5000,
          timeout: 20_000,
          redirect: null,
        },
      },
    ]);
  });

  it.each([
    ['a text body', '\u00e9t\u00e9', undefined, text('\u00e9t\u00e9'), 'text/plain;charset=UTF-8'],
    [
      'a form',
      new URLSearchParams({ user: 'a b', pw: '&' }),
      undefined,
      text('user=a+b&pw=%26'),
      'application/x-www-form-urlencoded;charset=UTF-8',
    ],
    ['bytes', new Uint8Array([0, 255, 10]), undefined, 'AP8K', undefined],
    ['a text body with its own type', 'x', 'application/json', text('x'), 'application/json'],
  ])('sends %s with the type the page fetch would add', async (_name, body, ownType, sent, type) => {
    const calls = installTestBridge(() => answer());
    await fetch('https://site.test/x', {
      method: 'POST',
      body: body as BodyInit,
      headers: ownType ? { 'content-type': ownType } : undefined,
    });
    expect(calls[0].args.body).toEqual(sent);
    const headers = calls[0].args.headers as [string, string][];
    expect(headers.find(([n]) => n.toLowerCase() === 'content-type')?.[1]).toBe(type);
  });

  it('keeps duplicate header pairs of an array and sends no body for GET', async () => {
    const calls = installTestBridge(() => answer());
    await fetch('https://site.test/x', {
      headers: [
        ['Accept', 'a'],
        ['Accept', 'b'],
      ],
      redirect: 'manual',
    });
    expect(calls[0].args).toMatchObject({
      method: 'GET',
      headers: [
        ['Accept', 'a'],
        ['Accept', 'b'],
      ],
      body: null,
      connectTimeout: null,
      timeout: null,
      redirect: 'manual',
    });
  });

  it.each([
    ['GET with a body', { body: 'x' }, TypeError],
    ['a header name with a space', { headers: { 'Bad Name': 'x' } }, TypeError],
    ['a negative time-out', { connectTimeout: -1 }, TypeError],
    ['a whole-exchange time-out that is no number', { timeout: Number.NaN }, TypeError],
  ])('refuses %s before calling the program', async (_name, init, error) => {
    const calls = installTestBridge(() => answer());
    await expect(fetch('https://site.test/x', init as RequestInit)).rejects.toThrow(error);
    expect(calls).toEqual([]);
  });
});

describe('the answer the caller receives', () => {
  it('carries status, text, headers, final URL and body', async () => {
    installTestBridge(() =>
      answer({
        status: 201,
        statusText: 'Created',
        url: 'https://site.test/b',
        headers: [
          ['X-A', '1'],
          ['Set-Cookie', 'a=1'],
          ['Set-Cookie', 'b=2'],
        ],
      }),
    );
    const response = await fetch('https://site.test/a');
    expect(response.status).toBe(201);
    expect(response.ok).toBe(true);
    expect(response.statusText).toBe('Created');
    expect(response.url).toBe('https://site.test/b');
    expect(response.headers.get('x-a')).toBe('1');
    expect(response.headers.getSetCookie()).toEqual(['a=1', 'b=2']);
    expect(await response.json()).toEqual({ ok: true });
  });

  it('keeps binary bodies intact', async () => {
    const bytes = new Uint8Array(70_000).map((_, i) => (i * 7) % 256);
    installTestBridge(() => answer({ body: encodeBase64(bytes) }));
    expect(new Uint8Array(await (await fetch('https://site.test/a')).arrayBuffer())).toEqual(bytes);
    expect(decodeBase64(encodeBase64(bytes))).toEqual(bytes);
  });

  it.each([204, 304])('gives no body for status %i', async (status) => {
    installTestBridge(() => answer({ status, body: '' }));
    expect((await fetch('https://site.test/a')).body).toBeNull();
  });

  it('passes an error answer through as a response, not a failure', async () => {
    installTestBridge(() => answer({ status: 503, statusText: 'Service Unavailable', body: text('down') }));
    const response = await fetch('https://site.test/a');
    expect(response.ok).toBe(false);
    expect(await response.text()).toBe('down');
  });

  it('drops a header the page cannot hold and keeps the rest', async () => {
    installTestBridge(() =>
      answer({
        headers: [
          ['X-Bad', 'caf\u20ac'],
          ['X-Good', 'ok'],
        ],
      }),
    );
    const response = await fetch('https://site.test/a');
    expect(response.headers.get('x-good')).toBe('ok');
    expect(response.headers.has('x-bad')).toBe(false);
  });

  it.each([
    ['no object', null],
    ['no status', { ...answer(), status: undefined }],
    ['a status a Response cannot carry', answer({ status: 99 })],
    ['a body that is not base64', answer({ body: '%%%' })],
  ])('fails clearly on %s', async (_name, value) => {
    installTestBridge(() => value);
    await expect(fetch('https://site.test/a')).rejects.toThrow();
  });

  it("passes the program's refusal text unchanged", async () => {
    installTestBridge(() => {
      throw 'scheme ftp not supported';
    });
    await expect(fetch('ftp://site.test/a')).rejects.toBe('scheme ftp not supported');
  });

  it('settles at once on abort', async () => {
    installTestBridge(() => new Promise(() => undefined));
    const abort = new AbortController();
    const pending = fetch('https://site.test/a', { signal: abort.signal });
    abort.abort();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
    await expect(fetch('https://site.test/a', { signal: abort.signal })).rejects.toMatchObject({ name: 'AbortError' });
  });
});
