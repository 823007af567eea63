import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import { createDefaultRule, DEFAULT_NOTIFY_SETTINGS, newRuleId, type MonitorRule } from './monitor-rule';
import {
  loadMonitorDataNative,
  loadMonitorRules,
  loadNotifySettings,
  NOTIFY_KEY,
  RULES_KEY,
  saveMonitorRules,
  saveNotifySettings,
} from './monitor-storage';

const RULE_KEYS = [
  'id',
  'name',
  'enabled',
  'serverMode',
  'selectedServers',
  'mapPatterns',
  'minPlayers',
  'notifyDesktop',
  'notifyDiscord',
  'discordWebhookUrl',
  'notifyServerChan',
  'serverChanKey',
  'cooldownSeconds',
  'requiredMatches',
  'autoJoin',
  'createdAt',
];

function rule(changes: Partial<MonitorRule> = {}): MonitorRule {
  return {
    ...createDefaultRule(),
    name: 'ZE',
    selectedServers: ['127.0.0.1:27015'],
    mapPatterns: ['ze_*'],
    ...changes,
  };
}

beforeEach(() => localStorage.clear());
afterEach(() => removeTestBridge());

it('keeps its records under the keys older builds used', () => {
  expect([RULES_KEY, NOTIFY_KEY]).toEqual(['tamel_monitor_rules', 'tamel_monitor_notify']);
});

describe('new rules', () => {
  it('carry every key in the stored order with the new-rule values', () => {
    const fresh = createDefaultRule();
    expect(Object.keys(fresh)).toEqual(RULE_KEYS);
    expect(fresh).toMatchObject({
      name: '',
      enabled: true,
      serverMode: 'selected',
      selectedServers: [],
      mapPatterns: [],
      minPlayers: 0,
      notifyDesktop: true,
      notifyDiscord: false,
      notifyServerChan: false,
      cooldownSeconds: 60,
      requiredMatches: 1,
      autoJoin: false,
    });
    expect(fresh.createdAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });

  it('get ids of the form rule_<ms>_<base 36>, distinct within one millisecond', () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    const ids = Array.from({ length: 200 }, newRuleId);
    for (const id of ids) expect(id).toMatch(/^rule_1700000000000_[0-9a-z]{1,9}$/);
    expect(new Set(ids).size).toBe(ids.length);
  });
});

describe('rule list in local storage', () => {
  it('round-trips compact JSON with the keys in order and extra keys carried along', () => {
    const rules = [rule(), { ...rule({ name: 'B' }), extraKey: 7 }];
    saveMonitorRules(rules);
    const text = localStorage.getItem(RULES_KEY)!;
    expect(text).toBe(JSON.stringify(rules));
    expect(text).not.toMatch(/\s"|\n/);
    expect(loadMonitorRules()).toEqual(rules);
    expect(Object.keys(loadMonitorRules()[0])).toEqual(RULE_KEYS);
  });

  it.each([
    ['missing', null],
    ['broken JSON', '[{"id":'],
    ['an object', '{"id":"x"}'],
    ['a number', '42'],
    ['null', 'null'],
  ])('reads as an empty list when %s', (_, stored) => {
    if (stored !== null) localStorage.setItem(RULES_KEY, stored);
    expect(loadMonitorRules()).toEqual([]);
  });

  it('drops entries that are no rule and mends fields the page cannot use', () => {
    const good = rule({ id: 'good' });
    localStorage.setItem(
      RULES_KEY,
      JSON.stringify([
        null,
        3,
        'text',
        [1],
        good,
        {
          id: 'bad',
          name: 5,
          enabled: 'yes',
          selectedServers: 'x',
          mapPatterns: ['a', 2, 'b'],
          minPlayers: -3,
          cooldownSeconds: 'z',
        },
        { ...good, name: 'same id' },
      ]),
    );
    const loaded = loadMonitorRules();
    expect(loaded).toHaveLength(3);
    expect(loaded[0]).toEqual(good);
    expect(loaded[1]).toMatchObject({
      id: 'bad',
      name: '',
      enabled: false,
      selectedServers: [],
      mapPatterns: ['a', 'b'],
      minPlayers: 0,
      cooldownSeconds: 60,
    });
    expect(loaded[2].name).toBe('same id');
    expect(loaded[2].id).not.toBe('good');
  });

  it('keeps a rule without requiredMatches or autoJoin as stored', () => {
    const { requiredMatches: _r, autoJoin: _a, ...old } = rule({ id: 'old' });
    localStorage.setItem(RULES_KEY, JSON.stringify([old]));
    expect(loadMonitorRules()[0]).toEqual(old);
  });

  it('still saves to the native file when the local write fails', () => {
    const calls = installTestBridge();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const rules = [rule()];
    expect(() => saveMonitorRules(rules)).not.toThrow();
    expect(calls).toEqual([{ cmd: 'save_monitor_data', args: { data: JSON.stringify(rules) } }]);
  });

  it('sends one native save at a time, then only the newest list, so an older list never lands last', async () => {
    const answers: Array<{ data: string; settle(fail?: boolean): void }> = [];
    installTestBridge((cmd, args) => {
      if (cmd !== 'save_monitor_data') return null;
      return new Promise((resolve, reject) => {
        answers.push({
          data: String(args.data),
          settle: (fail) => (fail ? reject('Failed to save monitor data: disk full') : resolve(null)),
        });
      });
    });
    const lists = [[rule({ id: 'a' })], [rule({ id: 'b' })], [rule({ id: 'c' })], [rule({ id: 'd' })]];
    const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
    saveMonitorRules(lists[0]);
    saveMonitorRules(lists[1]);
    saveMonitorRules(lists[2]);
    expect(answers.map((a) => a.data)).toEqual([JSON.stringify(lists[0])]);
    expect(loadMonitorRules()).toEqual(lists[2]);
    answers[0].settle(true);
    await flush();
    expect(answers.map((a) => a.data)).toEqual([JSON.stringify(lists[0]), JSON.stringify(lists[2])]);
    answers[1].settle();
    await flush();
    expect(answers).toHaveLength(2);
    saveMonitorRules(lists[3]);
    expect(answers.map((a) => a.data).at(-1)).toBe(JSON.stringify(lists[3]));
    answers[2].settle();
    await flush();
  });

  it('saves outside the desktop program without a message', async () => {
    const errors = vi.spyOn(console, 'error');
    saveMonitorRules([rule()]);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(errors).not.toHaveBeenCalled();
    expect(loadMonitorRules()).toHaveLength(1);
  });

  it('a native save that is rejected is ignored', async () => {
    installTestBridge(() => {
      throw 'Command save_monitor_data is not implemented yet';
    });
    const unhandled = vi.fn();
    window.addEventListener('unhandledrejection', unhandled);
    saveMonitorRules([rule()]);
    await new Promise((resolve) => setTimeout(resolve, 10));
    window.removeEventListener('unhandledrejection', unhandled);
    expect(unhandled).not.toHaveBeenCalled();
  });
});

describe('native copy', () => {
  const answering = (answer: () => unknown) =>
    installTestBridge((cmd) => (cmd === 'load_monitor_data' ? answer() : null));

  it('gives the stored array, the empty array included', async () => {
    const rules = [rule({ id: 'n1' })];
    answering(() => JSON.stringify(rules));
    expect(await loadMonitorDataNative()).toEqual(rules);
    answering(() => '[]');
    expect(await loadMonitorDataNative()).toEqual([]);
  });

  it.each([
    ['the empty text', () => ''],
    ['an object', () => '{"a":1}'],
    ['a number', () => '12'],
    ['broken JSON', () => '[{'],
    ['a value that is no text', () => 5],
    [
      'a rejection',
      () => {
        throw 'Failed to read monitor data: invalid UTF-8';
      },
    ],
  ])('gives none for %s', async (_, answer) => {
    answering(answer);
    expect(await loadMonitorDataNative()).toBeNull();
  });

  it('gives none outside the desktop program', async () => {
    expect(await loadMonitorDataNative()).toBeNull();
  });
});

describe('alert settings', () => {
  it('lay the stored keys over the defaults and carry unknown keys along', () => {
    localStorage.setItem(NOTIFY_KEY, JSON.stringify({ notifyDiscord: true, someday: 'kept' }));
    const settings = loadNotifySettings();
    expect(settings).toEqual({ ...DEFAULT_NOTIFY_SETTINGS, notifyDiscord: true, someday: 'kept' });
    saveNotifySettings(settings);
    expect(JSON.parse(localStorage.getItem(NOTIFY_KEY)!)).toEqual(settings);
  });

  it.each([
    ['missing', null],
    ['broken', '{'],
    ['an array', '[1]'],
    ['null', 'null'],
  ])('are the defaults when %s', (_, stored) => {
    if (stored !== null) localStorage.setItem(NOTIFY_KEY, stored);
    expect(loadNotifySettings()).toEqual(DEFAULT_NOTIFY_SETTINGS);
  });

  it('take the default for a stored value of the wrong type', () => {
    localStorage.setItem(NOTIFY_KEY, JSON.stringify({ notifyDesktop: 'no', discordWebhookUrl: 5, alertTitle: 'T' }));
    expect(loadNotifySettings()).toEqual({ ...DEFAULT_NOTIFY_SETTINGS, alertTitle: 'T' });
  });

  it('read the defaults when storage refuses', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(loadNotifySettings()).toEqual(DEFAULT_NOTIFY_SETTINGS);
    expect(loadMonitorRules()).toEqual([]);
  });
});
