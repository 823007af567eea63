// The channels against the sample webhook on loopback. Node's fetch stands in for the desktop
// program's HTTP service at the loader, as the program would send the posts.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { SITE_URL } from '../../core/api/config';
import { dismissToast, getToasts } from '../../core/toast/toast-queue';
import { useFakeTimeouts } from '../../core/test/test-clock';
import { silentServiceAnswer } from '../../shell/http/test-silent-service';
import { loadHttp, loadNotification } from '../../shell/services';
import { startSampleWebhook, type SampleWebhook } from '../../../../tools/sample-webhook/webhook.mjs';
import {
  escapeMarkdown,
  sendDesktopAlert,
  sendDiscordAlert,
  sendServerChanAlert,
  sendWebhookAlert,
} from './alert-channels';
import { testMatch, type MonitorMatch } from './monitor-match';
import { applyTemplate, SERVERCHAN_API_URL } from './templates';
import { WEBHOOK_TIMEOUT_MS } from './webhook-transport';

vi.mock('../../shell/services', () => ({ loadHttp: vi.fn(), loadNotification: vi.fn() }));
vi.mock('../../core/sound/notification-sound', () => ({ playNotificationSound: vi.fn() }));

let hook: SampleWebhook;
beforeAll(async () => {
  hook = await startSampleWebhook();
});
afterAll(() => hook.close());

/** The program's HTTP service, sending ServerChan pushes to the sample instead of the real service. */
function useShellHttp() {
  const shellFetch = vi.fn((input: string, init?: RequestInit) => {
    const url = input.startsWith(SERVERCHAN_API_URL)
      ? hook.serverChanRoot + input.slice(SERVERCHAN_API_URL.length)
      : input;
    return globalThis.fetch(url, init);
  });
  vi.mocked(loadHttp).mockResolvedValue({ fetch: shellFetch } as never);
  return shellFetch;
}

const match = (changes: Partial<MonitorMatch> = {}): MonitorMatch => ({ ...testMatch(), ...changes });
const posted = () => hook.control.requests();
const only = () => {
  expect(posted()).toHaveLength(1);
  return posted()[0];
};
const consoleText = () => vi.mocked(console.error).mock.calls.flat().map(String).join('\n');

beforeEach(() => {
  hook.control.reset();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.mocked(loadHttp).mockReset();
  vi.mocked(loadNotification).mockReset();
  for (const toast of getToasts()) dismissToast(toast.id);
});

describe('Discord', () => {
  it('posts one embed with the six fields, picture, time and footer, and no message', async () => {
    const shellFetch = useShellHttp();
    expect(await sendDiscordAlert(hook.discordUrl('abc'), match(), null)).toBe(true);
    const { path, headers, json, method } = only();
    expect([method, path, headers['content-type']]).toEqual(['POST', '/discord/abc', 'application/json']);
    const body = json as { embeds: Array<Record<string, unknown>> };
    expect(Object.keys(body)).toEqual(['embeds']);
    expect(body.embeds).toHaveLength(1);
    const [embed] = body.embeds;
    expect(Object.keys(embed)).toEqual(['title', 'color', 'fields', 'image', 'timestamp', 'footer']);
    expect(embed).toMatchObject({
      title: '🎮 Server Map Alert',
      color: 5793266,
      fields: [
        { name: '🖥️ Server', value: 'Test Server', inline: true },
        { name: '🗺️ Map', value: 'ze\\_test\\_map', inline: true },
        { name: '👥 Players', value: '32/64', inline: true },
        { name: '📍 Address', value: '127.0.0.1:27015', inline: true },
        { name: '📋 Rule', value: 'Test Rule', inline: true },
        { name: '🔍 Pattern', value: 'ze_*', inline: true },
      ],
      image: { url: `${SITE_URL}/mapimage/ze_test_map.webp` },
      footer: { text: 'Tamel Server Monitor' },
    });
    expect(embed.timestamp).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    const [, init] = shellFetch.mock.calls[0];
    expect(Object.keys(init?.headers ?? {})).toEqual(['Content-Type']);
  });

  it('fills the title template in', async () => {
    useShellHttp();
    await sendDiscordAlert(hook.discordUrl(), match(), '{rulename} on {MAPNAME}');
    expect((only().json as { embeds: Array<{ title: string }> }).embeds[0].title).toBe('Test Rule on ze\\_test\\_map');
  });

  it('a server name cannot slip a disguised link into the channel', async () => {
    useShellHttp();
    await sendDiscordAlert(
      hook.discordUrl(),
      match({ serverName: '[Free skins](https://x.example) @everyone' }),
      '{servername}!',
    );
    const [embed] = (only().json as { embeds: Array<{ title: string; fields: Array<{ value: string }> }> }).embeds;
    expect(embed.fields[0].value).toBe('\\[Free skins\\]\\(https://x.example\\) @everyone');
    expect(embed.title).toBe('\\[Free skins\\]\\(https://x.example\\) @everyone!');
    expect(embed.fields[4].value).toBe('Test Rule');
  });

  it.each([
    [200, true],
    [204, true],
    [299, true],
    [300, false],
    [400, false],
    [500, false],
  ])('status %d answers %s', async (status, ok) => {
    useShellHttp();
    hook.control.setAnswers([{ path: '/discord/*', status }]);
    expect(await sendDiscordAlert(hook.discordUrl(), match(), null)).toBe(ok);
  });

  it('a lost connection answers false and logs without the address', async () => {
    useShellHttp();
    hook.control.setAnswers([{ path: '/discord/*', drop: true }]);
    const url = hook.discordUrl('very-secret-token');
    expect(await sendDiscordAlert(url, match(), null)).toBe(false);
    expect(consoleText()).toContain('[Monitor] Discord webhook failed:');
    expect(consoleText()).not.toContain('very-secret-token');
  });

  it('a refusal of the HTTP service that quotes the address is logged without it, and not sent again', async () => {
    const url = hook.discordUrl('s3cr3t');
    const shellFetch = vi.fn(async () => {
      throw `url not allowed on the configured scope: ${url}`;
    });
    vi.mocked(loadHttp).mockResolvedValue({ fetch: shellFetch } as never);
    expect(await sendDiscordAlert(url, match(), null)).toBe(false);
    expect(shellFetch).toHaveBeenCalledTimes(1);
    expect(posted()).toEqual([]);
    expect(consoleText()).toContain('url not allowed on the configured scope: [hidden]');
    expect(consoleText()).not.toContain('s3cr3t');
  });

  it.each(['', 'discord.com/api/webhooks/1/x', '/relative', 'ftp://127.0.0.1/x', 'javascript:alert(1)'])(
    'sends nothing to %j',
    async (url) => {
      const shellFetch = useShellHttp();
      expect(await sendDiscordAlert(url, match(), null)).toBe(false);
      expect(shellFetch).not.toHaveBeenCalled();
    },
  );
});

describe('escapeMarkdown', () => {
  it.each([
    ['ze_atix_panic', 'ze\\_atix\\_panic'],
    ['[free skins](https://x.example)', '\\[free skins\\]\\(https://x.example\\)'],
    ['**bold** `code` ~~s~~ <b> | #', '\\*\\*bold\\*\\* \\`code\\` \\~\\~s\\~\\~ \\<b\\> \\| \\#'],
    ['a\\b', 'a\\\\b'],
    ['two\nlines\r\nhere', 'two lines here'],
    ['plain name 123', 'plain name 123'],
  ])('%j', (text, escaped) => {
    expect(escapeMarkdown(text)).toBe(escaped);
  });
});

describe('ServerChan', () => {
  it('posts title and Markdown description to <key>.send', async () => {
    useShellHttp();
    expect(await sendServerChanAlert('SCT12345abc', match(), null)).toBe(true);
    const { path, json } = only();
    expect(path).toBe('/serverchan/SCT12345abc.send');
    const { title, desp } = json as { title: string; desp: string };
    expect(Object.keys(json as object)).toEqual(['title', 'desp']);
    expect(title).toBe('🎮 Test Server - ze_test_map');
    const lines = desp.split('\n');
    expect(lines.slice(0, 11)).toEqual([
      '## Server Map Alert',
      '',
      '| Info | Detail |',
      '| --- | --- |',
      '| 🖥️ Server | Test Server |',
      '| 🗺️ Map | ze\\_test\\_map |',
      '| 👥 Players | 32/64 |',
      '| 📍 Address | 127.0.0.1:27015 |',
      '| 📋 Rule | Test Rule |',
      '| 🔍 Pattern | ze_* |',
      '',
    ]);
    expect(lines[11]).toMatch(/^> Tamel Server Monitor — .+/);
    expect(lines).toHaveLength(12);
  });

  it('takes title and heading from the title template', async () => {
    useShellHttp();
    await sendServerChanAlert('k1', match(), 'Alert {servername}');
    const { title, desp } = only().json as { title: string; desp: string };
    expect(title).toBe('Alert Test Server');
    expect(desp.split('\n')[0]).toBe('## Alert Test Server');
  });

  it('keeps a server name inside its table cell, with no markup of its own', async () => {
    useShellHttp();
    await sendServerChanAlert(
      'k1',
      match({ serverName: 'Evil | x |\n## [free](https://x.example)\r\n| a |' }),
      '{servername} on {mapname}',
    );
    const { desp, title } = only().json as { desp: string; title: string };
    const lines = desp.split('\n');
    expect(lines).toHaveLength(12);
    const escaped = 'Evil \\| x \\| \\#\\# \\[free\\]\\(https://x.example\\) \\| a \\|';
    expect(lines[0]).toBe(`## ${escaped} on ze\\_test\\_map`);
    expect(lines[4]).toBe(`| 🖥️ Server | ${escaped} |`);
    expect(title).toBe('Evil | x |\n## [free](https://x.example)\r\n| a | on ze_test_map');
  });

  it.each(['', 'SCT 123', 'SCT-123', 'ключ', 'abc/../x', 'a?b'])(
    'refuses the key %j without a request or a log line',
    async (key) => {
      const shellFetch = useShellHttp();
      expect(await sendServerChanAlert(key, match(), null)).toBe(false);
      expect(shellFetch).not.toHaveBeenCalled();
      expect(console.error).not.toHaveBeenCalled();
    },
  );

  it('a failure is logged without the key', async () => {
    vi.mocked(loadHttp).mockResolvedValue({
      fetch: vi.fn(async (url: string) => {
        throw new TypeError(`connect failed for ${url}`);
      }),
    } as never);
    expect(await sendServerChanAlert('SCTsecretKey9', match(), null)).toBe(false);
    expect(consoleText()).toContain('[Monitor] Server Chan notification failed:');
    expect(consoleText()).not.toContain('SCTsecretKey9');
  });
});

describe('custom webhook', () => {
  it('posts the fields in order with numbers as numbers', async () => {
    useShellHttp();
    const message = applyTemplate('{servername} now on {mapname}', match());
    expect(await sendWebhookAlert(hook.customUrl('bot'), match(), message)).toBe(true);
    const { json, path } = only();
    expect(path).toBe('/custom/bot');
    expect(Object.keys(json as object)).toEqual([
      'event',
      'server_name',
      'map_name',
      'players',
      'max_players',
      'address',
      'rule_name',
      'matched_pattern',
      'timestamp',
      'message',
      'map_image_url',
    ]);
    expect(json).toMatchObject({
      event: 'map_alert',
      server_name: 'Test Server',
      map_name: 'ze_test_map',
      players: 32,
      max_players: 64,
      address: '127.0.0.1:27015',
      rule_name: 'Test Rule',
      matched_pattern: 'ze_*',
      message: 'Test Server now on ze_test_map',
      map_image_url: `${SITE_URL}/mapimage/ze_test_map.webp`,
    });
  });

  it('an empty message sends the default message', async () => {
    useShellHttp();
    await sendWebhookAlert(hook.customUrl(), match(), '');
    expect((only().json as { message: string }).message).toBe('🎮 Test Server | Map: ze_test_map | Players: 32/64');
  });

  it('a hostile server name stays one string value', async () => {
    useShellHttp();
    const serverName = '","event":"pwned","x":"\\" }\n{';
    const m = match({ serverName, mapName: 'ze_"quoted"' });
    await sendWebhookAlert(hook.customUrl(), m, applyTemplate('{servername}|{mapname}', m));
    const json = only().json as Record<string, unknown>;
    expect(json.event).toBe('map_alert');
    expect(json.server_name).toBe(serverName);
    expect(json.message).toBe(`${serverName}|ze_"quoted"`);
    expect(Object.keys(json)).toHaveLength(11);
  });

  it('falls back to the page fetch only when the HTTP service cannot be loaded', async () => {
    vi.mocked(loadHttp).mockRejectedValue(
      new Error("Cannot load the shell's http module: the desktop shell is not available"),
    );
    expect(await sendWebhookAlert(hook.customUrl('page'), match(), 'm')).toBe(true);
    expect(only().path).toBe('/custom/page');
  });

  it('a failure of the service other than loading is not sent again by the page', async () => {
    const pageFetch = vi.spyOn(globalThis, 'fetch');
    vi.mocked(loadHttp).mockResolvedValue({
      fetch: vi.fn(async () => {
        throw 'Failed to import certificate module';
      }),
    } as never);
    expect(await sendWebhookAlert(hook.customUrl(), match(), 'm')).toBe(false);
    expect(pageFetch).not.toHaveBeenCalled();
    expect(consoleText()).toContain('[Monitor] Custom webhook failed:');
  });

  // Each road sets itself up and answers how to wait until the post has reached it.
  it.each([
    [
      'the program ends the post',
      () => {
        const shellFetch = vi.fn((_url: string, init?: { timeout?: number }) => silentServiceAnswer(init?.timeout));
        vi.mocked(loadHttp).mockResolvedValue({ fetch: shellFetch } as never);
        return async () => {
          await vi.waitFor(() => expect(shellFetch).toHaveBeenCalledTimes(1), { interval: 0 });
          expect(shellFetch.mock.calls[0][1]).toMatchObject({ timeout: WEBHOOK_TIMEOUT_MS });
        };
      },
    ],
    [
      "the page's own fetch gives up",
      () => {
        hook.control.setAnswers([{ path: '/custom/slow', delayMs: 20_000 }]);
        vi.mocked(loadHttp).mockRejectedValue(
          new Error("Cannot load the shell's http module: the desktop shell is not available"),
        );
        return () => hook.control.waitFor(1);
      },
    ],
  ])('a receiver that never answers: %s at the time-out', async (_road, road) => {
    useFakeTimeouts();
    const reached = road();
    const sending = sendWebhookAlert(hook.customUrl('slow'), match(), 'm');
    await reached();
    await vi.advanceTimersByTimeAsync(WEBHOOK_TIMEOUT_MS);
    expect(await sending).toBe(false);
    expect(consoleText()).toContain('request timed out');
  });
});

describe('desktop', () => {
  function shellNotifications({
    granted = false,
    answer = 'granted' as NotificationPermission,
    failSend = false,
  } = {}) {
    const service = {
      isPermissionGranted: vi.fn(async () => granted),
      requestPermission: vi.fn(async () => answer),
      sendNotification: vi.fn(async () => {
        if (failSend) throw 'no notification daemon';
      }),
    };
    vi.mocked(loadNotification).mockResolvedValue(service as never);
    return service;
  }

  function pageNotifications(permission: NotificationPermission, afterRequest: NotificationPermission = permission) {
    const shown: Array<[string, NotificationOptions | undefined]> = [];
    class PageNotification {
      static permission = permission;
      static requestPermission = vi.fn(async () => {
        PageNotification.permission = afterRequest;
        return afterRequest;
      });
      constructor(title: string, options?: NotificationOptions) {
        shown.push([title, options]);
      }
    }
    vi.stubGlobal('Notification', PageNotification);
    return { shown, PageNotification };
  }

  afterEach(() => vi.unstubAllGlobals());

  it('shows an 8 s info toast and a notification through the program', async () => {
    const service = shellNotifications({ granted: true });
    expect(await sendDesktopAlert('T', 'B')).toBe(true);
    expect(getToasts().map((t) => [t.title, t.body, t.type, t.duration])).toEqual([['T', 'B', 'info', 8000]]);
    expect(service.requestPermission).not.toHaveBeenCalled();
    expect(service.sendNotification).toHaveBeenCalledWith({ title: 'T', body: 'B' });
  });

  it('asks for permission once, and a refusal leaves the toast alone but still answers true', async () => {
    const service = shellNotifications({ granted: false, answer: 'denied' });
    const page = pageNotifications('granted');
    expect(await sendDesktopAlert('T', 'B')).toBe(true);
    expect(service.requestPermission).toHaveBeenCalledTimes(1);
    expect(service.sendNotification).not.toHaveBeenCalled();
    expect(page.shown).toEqual([]);
    expect(getToasts()).toHaveLength(1);
  });

  it.each([
    [
      'the service cannot be loaded',
      () => vi.mocked(loadNotification).mockRejectedValue(new Error('Cannot load the module')),
    ],
    ['sending fails', () => shellNotifications({ granted: true, failSend: true })],
  ])('uses the page notifications when %s', async (_, arrange) => {
    arrange();
    const page = pageNotifications('default', 'granted');
    expect(await sendDesktopAlert('T', 'B')).toBe(true);
    expect(page.PageNotification.requestPermission).toHaveBeenCalledTimes(1);
    expect(page.shown).toEqual([['T', { body: 'B', icon: '/favicon.ico' }]]);
  });

  it('page permission refused: only the toast', async () => {
    vi.mocked(loadNotification).mockRejectedValue(new Error('Cannot load the module'));
    const page = pageNotifications('denied');
    expect(await sendDesktopAlert('T', 'B')).toBe(true);
    expect(page.PageNotification.requestPermission).not.toHaveBeenCalled();
    expect(page.shown).toEqual([]);
  });

  it('a page without notifications logs the failure and still answers true', async () => {
    vi.mocked(loadNotification).mockRejectedValue(new Error('Cannot load the module'));
    vi.stubGlobal('Notification', undefined);
    expect(await sendDesktopAlert('T', 'B')).toBe(true);
    expect(consoleText()).toContain('[Monitor] System notification failed:');
  });
});
