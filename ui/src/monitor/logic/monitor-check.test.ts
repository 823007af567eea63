import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getToasts, dismissToast } from '../../core/toast/toast-queue';
import { failedQueryResult, type ServerInfo } from '../../servers';
import { pageNavigation } from '../../servers';
import { installTestBridge, removeTestBridge, type RecordedCall } from '../../shell/test-bridge';
import { forgetCheckMemory } from './check-memory';
import { runMonitorCheck } from './monitor-check';
import { createDefaultRule, type MonitorRule } from './monitor-rule';
import { NOTIFY_KEY } from './monitor-storage';

vi.mock('../../core/sound/notification-sound', () => ({ playNotificationSound: vi.fn() }));

const A = '127.0.0.1:27015';
const B = '127.0.0.1:27016';

interface Live {
  map: string;
  players?: number;
  online?: boolean;
  name?: string;
}

/** What each address shows in the next check; changed by the test between checks. */
let servers: Record<string, Live>;
let calls: RecordedCall[];
let httpStatus: (url: string) => number | string;

function answer(cmd: string, args: Record<string, unknown>): unknown {
  switch (cmd) {
    case 'query_server_a2s': {
      const key = `${args.ip}:${args.port}`;
      const live = servers[key];
      if (!live || live.online === false) return failedQueryResult(String(args.ip), String(args.port), 'timeout');
      const players = live.players ?? 10;
      return {
        ...failedQueryResult(String(args.ip), String(args.port), ''),
        success: true,
        error: null,
        name: live.name ?? `Server ${key}`,
        map_name: live.map,
        game: 'Counter-Strike 2',
        players: players + 2,
        real_players: players,
        max_players: 64,
      } satisfies ServerInfo;
    }
    case 'plugin:notification|is_permission_granted':
      return true;
    case 'plugin:http|fetch': {
      const status = httpStatus(String(args.url));
      if (typeof status === 'string') throw status;
      return { status, statusText: '', headers: [], url: args.url, body: '' };
    }
    default:
      return null;
  }
}

function rule(id: string, changes: Partial<MonitorRule> = {}): MonitorRule {
  return {
    ...createDefaultRule(),
    id,
    name: `Rule ${id}`,
    selectedServers: [A],
    mapPatterns: ['ze_*'],
    cooldownSeconds: 60,
    ...changes,
  };
}

const queried = () => calls.filter((c) => c.cmd === 'query_server_a2s').map((c) => `${c.args.ip}:${c.args.port}`);
const notified = () => calls.filter((c) => c.cmd === 'plugin:notification|notify').map((c) => c.args.title);
const posts = () =>
  calls
    .filter((c) => c.cmd === 'plugin:http|fetch')
    .map((c) => ({
      url: String(c.args.url),
      json: JSON.parse(Buffer.from(String(c.args.body), 'base64').toString('utf8')),
    }));

let now = 1_700_000_000_000;
const advance = (seconds: number) => {
  now += seconds * 1000;
  vi.setSystemTime(now);
};

/** Runs one check after `seconds` and answers the names of the rules that alerted. */
async function alertedRulesAfter(rules: MonitorRule[], seconds = 30) {
  advance(seconds);
  const result = await runMonitorCheck(rules);
  return result.matched.map((m) => m.matchedRule);
}

beforeEach(() => {
  forgetCheckMemory();
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(now);
  servers = { [A]: { map: 'ze_one' } };
  httpStatus = () => 204;
  calls = installTestBridge(answer);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  removeTestBridge();
  for (const toast of getToasts()) dismissToast(toast.id);
  localStorage.clear();
});

describe('which servers a check queries', () => {
  it('queries each address of the enabled rules once, in first appearance order, skipping bad ones', async () => {
    servers[B] = { map: 'de_x' };
    const rules = [
      rule('r1', { selectedServers: [B, 'not an address', A] }),
      rule('r2', { selectedServers: [A, '127.0.0.1:27017'], enabled: false }),
      rule('r3', { selectedServers: [A, B, 'host-without-port'] }),
      rule('r4', { selectedServers: ['127.0.0.1:27018'], mapPatterns: [] }),
    ];
    await runMonitorCheck(rules);
    expect(queried()).toEqual([B, A]);
  });

  it('awaits each query before the next starts', async () => {
    const waiting: Array<() => void> = [];
    let inFlight = 0;
    let most = 0;
    installTestBridge((cmd, args) => {
      if (cmd !== 'query_server_a2s') return answer(cmd, args);
      inFlight += 1;
      most = Math.max(most, inFlight);
      return new Promise((resolve) =>
        waiting.push(() => {
          inFlight -= 1;
          resolve(answer(cmd, args));
        }),
      );
    });
    const check = runMonitorCheck([rule('r', { selectedServers: [A, B, '127.0.0.1:27017'] })]);
    for (let i = 0; i < 3; i++) {
      await vi.waitFor(() => expect(waiting).toHaveLength(i + 1));
      waiting[i]();
    }
    await check;
    expect(most).toBe(1);
  });

  it('answers the empty result without enabled rules, addresses or parseable addresses', async () => {
    const empty = { matched: [], currentMatches: [], autoJoined: null, error: null };
    expect(await runMonitorCheck([rule('r', { enabled: false })])).toEqual(empty);
    expect(await runMonitorCheck([rule('r', { selectedServers: [] })])).toEqual(empty);
    expect(await runMonitorCheck([rule('r', { selectedServers: ['nope'] })])).toEqual(empty);
    expect(queried()).toEqual([]);
  });
});

describe('streaks, cooldowns and repeated maps', () => {
  it('a server that stays on a matching map alerts once, even after the cooldown', async () => {
    const rules = [rule('r')];
    const alerts = [];
    for (let i = 0; i < 5; i++) alerts.push(await alertedRulesAfter(rules, 120));
    expect(alerts).toEqual([['Rule r'], [], [], [], []]);
  });

  it('a return to the map alerts at once when the cooldown has passed', async () => {
    const rules = [rule('r', { cooldownSeconds: 60 })];
    expect(await alertedRulesAfter(rules)).toEqual(['Rule r']);
    servers[A].map = 'de_other';
    expect(await alertedRulesAfter(rules, 40)).toEqual([]);
    servers[A].map = 'ze_one';
    expect(await alertedRulesAfter(rules, 40)).toEqual(['Rule r']);
  });

  it('a return while the cooldown runs raises no alert, then or later on that map', async () => {
    const rules = [rule('r', { cooldownSeconds: 300 })];
    expect(await alertedRulesAfter(rules)).toEqual(['Rule r']);
    servers[A].map = 'de_other';
    expect(await alertedRulesAfter(rules)).toEqual([]);
    servers[A].map = 'ze_one';
    expect(await alertedRulesAfter(rules)).toEqual([]);
    expect(await alertedRulesAfter(rules, 600)).toEqual([]);
  });

  it('a new map that also matches starts a new streak and alerts after the cooldown', async () => {
    const rules = [rule('r', { cooldownSeconds: 60 })];
    expect(await alertedRulesAfter(rules)).toEqual(['Rule r']);
    servers[A].map = 'ze_two';
    expect(await alertedRulesAfter(rules, 30)).toEqual([]);
    expect(await alertedRulesAfter(rules, 40)).toEqual(['Rule r']);
  });

  it('three required matches: offline and thin checks neither count nor break the streak, another map does', async () => {
    const rules = [rule('r', { requiredMatches: 3, minPlayers: 5 })];
    const steps: Array<[Live, string[]]> = [
      [{ map: 'ze_one' }, []],
      [{ map: 'ze_one', online: false }, []],
      [{ map: 'ze_one', players: 4 }, []],
      [{ map: 'ze_one' }, []],
      [{ map: 'de_break' }, []],
      [{ map: 'ze_one' }, []],
      [{ map: 'ze_one' }, []],
      [{ map: 'ze_one' }, ['Rule r']],
      [{ map: 'ze_one' }, []],
    ];
    const seen = [];
    for (const [live] of steps) {
      servers[A] = live;
      seen.push(await alertedRulesAfter(rules, 120));
    }
    expect(seen).toEqual(steps.map(([, alerted]) => alerted));
  });

  it('three required matches: a return to the alerted map alerts again once the streak is complete', async () => {
    const rules = [rule('r', { requiredMatches: 3 })];
    const maps = ['ze_one', 'ze_one', 'ze_one', 'ze_one', 'de_away', 'ze_one', 'ze_one', 'ze_one', 'ze_one'];
    const seen = [];
    for (const map of maps) {
      servers[A] = { map };
      seen.push((await alertedRulesAfter(rules, 120)).length);
    }
    expect(seen).toEqual([0, 0, 1, 0, 0, 0, 0, 1, 0]);
  });

  it.each([
    [9, 0],
    [10, 1],
  ])('minimum players 10 with %d players: %d alerts', async (players, count) => {
    servers[A] = { map: 'ze_one', players };
    const result = await runMonitorCheck([rule('r', { minPlayers: 10 })]);
    expect(result.matched).toHaveLength(count);
    expect(result.currentMatches).toHaveLength(count);
  });

  it('an empty map never matches, not even "*"', async () => {
    servers[A] = { map: '' };
    expect((await runMonitorCheck([rule('r', { mapPatterns: ['*'] })])).currentMatches).toEqual([]);
  });

  it('two rules on one server: one query, separate streaks and alerts', async () => {
    const rules = [rule('fast'), rule('slow', { requiredMatches: 2 })];
    expect(await alertedRulesAfter(rules)).toEqual(['Rule fast']);
    expect(await alertedRulesAfter(rules)).toEqual(['Rule slow']);
    expect(queried()).toEqual([A, A]);
  });

  it('held-back matches are still current matches, one per rule and server', async () => {
    const rules = [rule('r', { requiredMatches: 2, mapPatterns: ['ze_*', '*one', '*'] })];
    const first = await runMonitorCheck(rules);
    expect(first.matched).toEqual([]);
    expect(first.currentMatches.map((m) => m.matchedPattern)).toEqual(['ze_*']);
    advance(30);
    const second = await runMonitorCheck(rules);
    expect(second.matched.map((m) => m.matchedPattern)).toEqual(['ze_*']);
  });

  it('the match carries the server and rule as found', async () => {
    servers[A] = { map: 'ZE_Big', players: 12, name: '' };
    const [found] = (await runMonitorCheck([rule('r', { mapPatterns: ['ZE_*'] })])).matched;
    expect(found).toEqual({
      serverKey: A,
      serverName: A,
      mapName: 'ZE_Big',
      players: 12,
      maxPlayers: 64,
      matchedRule: 'Rule r',
      matchedPattern: 'ZE_*',
      matchedAt: new Date(now).toISOString(),
    });
  });
});

describe('alerts', () => {
  const settings = (changes: Record<string, unknown>) => localStorage.setItem(NOTIFY_KEY, JSON.stringify(changes));

  it('go out desktop, Discord, ServerChan, custom webhook, in this order', async () => {
    settings({
      notifyDiscord: true,
      discordWebhookUrl: 'http://127.0.0.1:9/discord/x',
      notifyServerChan: true,
      serverChanKey: 'SCTkey1',
      notifyCustomWebhook: true,
      customWebhookUrl: 'http://127.0.0.1:9/custom',
      customMessageTemplate: '{servername} -> {mapname}',
    });
    await runMonitorCheck([rule('r')]);
    const order = calls
      .map((c) => c.cmd)
      .filter((cmd) => cmd === 'plugin:notification|notify' || cmd === 'plugin:http|fetch');
    expect(order).toEqual([
      'plugin:notification|notify',
      'plugin:http|fetch',
      'plugin:http|fetch',
      'plugin:http|fetch',
    ]);
    expect(notified()).toEqual([`🎮 Server ${A}`]);
    expect(posts().map((p) => p.url)).toEqual([
      'http://127.0.0.1:9/discord/x',
      'https://sctapi.ftqq.com/SCTkey1.send',
      'http://127.0.0.1:9/custom',
    ]);
    expect(posts()[2].json.message).toBe(`Server ${A} -> ze_one`);
    expect(getToasts().map((t) => [t.title, t.body])).toEqual([[`🎮 Server ${A}`, `Server ${A} -> ze_one`]]);
  });

  it('a title template titles the desktop alert', async () => {
    settings({ alertTitle: '{rulename}: {mapname}' });
    await runMonitorCheck([rule('r')]);
    expect(notified()).toEqual(['Rule r: ze_one']);
  });

  it('skip channels that are off or have no address, and a failing channel stops nothing', async () => {
    settings({
      notifyDesktop: false,
      notifyDiscord: true,
      discordWebhookUrl: 'https://hooks.example/secret-discord-path',
      notifyServerChan: true,
      serverChanKey: '',
      notifyCustomWebhook: true,
      customWebhookUrl: 'https://hooks.example/secret-custom-path',
    });
    httpStatus = (url) => (url.includes('discord') ? `url not allowed on the configured scope: ${url}` : 500);
    const result = await runMonitorCheck([rule('r'), rule('s')]);
    expect(result.matched).toHaveLength(2);
    expect(notified()).toEqual([]);
    expect(posts().map((p) => p.url)).toEqual([
      'https://hooks.example/secret-discord-path',
      'https://hooks.example/secret-custom-path',
      'https://hooks.example/secret-discord-path',
      'https://hooks.example/secret-custom-path',
    ]);
    const logged = vi.mocked(console.error).mock.calls.flat().map(String).join('\n');
    expect(logged).toContain('[Monitor] Discord webhook failed:');
    expect(logged).not.toContain('secret');
  });
});

describe('auto-join', () => {
  it('joins the first alerting auto-join rule only, after all alerts are sent', async () => {
    servers[B] = { map: 'ze_two' };
    const rules = [
      rule('plain', { selectedServers: [A] }),
      rule('join1', { selectedServers: [B, A], autoJoin: true }),
      rule('join2', { selectedServers: [A], autoJoin: true }),
    ];
    const result = await runMonitorCheck(rules);
    expect(result.matched.map((m) => `${m.matchedRule}@${m.serverKey}`)).toEqual([
      `Rule plain@${A}`,
      `Rule join1@${A}`,
      `Rule join1@${B}`,
      `Rule join2@${A}`,
    ]);
    expect(result.autoJoined).toMatchObject({ matchedRule: 'Rule join1', serverKey: A });
    const opened = calls.filter((c) => c.cmd === 'plugin:opener|open_url').map((c) => c.args.url);
    expect(opened).toEqual([`steam://rungame/730/76561202255233023/+connect ${A}`]);
  });

  it('follows the link in the page when the system refuses it, and outside the desktop program', async () => {
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    installTestBridge((cmd, args) => {
      if (cmd === 'plugin:opener|open_url') throw 'not allowed';
      return answer(cmd, args);
    });
    const result = await runMonitorCheck([rule('r', { autoJoin: true })]);
    expect(result.autoJoined).not.toBeNull();
    expect(assign).toHaveBeenCalledWith(`steam://rungame/730/76561202255233023/+connect ${A}`);
  });

  it('an address that makes no plain join link joins nothing', async () => {
    servers['127.0.0.1:2.7e4'] = { map: 'ze_one' };
    const result = await runMonitorCheck([rule('r', { selectedServers: ['127.0.0.1:2.7e4'], autoJoin: true })]);
    expect(result.matched).toHaveLength(1);
    expect(result.autoJoined).toBeNull();
    expect(calls.some((c) => c.cmd === 'plugin:opener|open_url')).toBe(false);
  });
});

describe('a check that breaks off', () => {
  it('answers the failure without secrets, and keeps alerts already sent', async () => {
    localStorage.setItem(NOTIFY_KEY, JSON.stringify({ discordWebhookUrl: 'https://hooks.example/abc' }));
    const broken = rule('broken');
    Object.defineProperty(broken, 'name', {
      get: () => {
        throw new Error('bad rule near https://hooks.example/abc');
      },
    });
    const result = await runMonitorCheck([rule('ok'), broken]);
    expect(result).toEqual({ matched: [], currentMatches: [], autoJoined: null, error: 'bad rule near [hidden]' });
    expect(notified()).toEqual([`🎮 Server ${A}`]);
    expect(console.error).toHaveBeenCalledWith('[Monitor] Check failed:', 'bad rule near [hidden]');
  });
});
