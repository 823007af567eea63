// Pins every setting's key and stored text: what an older build stored must read the same, and
// what this build writes must read the same in an older one.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SITE_URL } from '../api/site-url';
import { DEFAULT_THEME_SETTINGS, type ThemeSettings } from '../theme/theme-settings';
import { LIGHT_COLOR_REGIONS } from '../theme/colors';
import { SETTINGS } from './registry';
import { readSetting, writeSetting, type Setting } from './setting';

type Name = keyof typeof SETTINGS;
const setting = (name: Name) => SETTINGS[name] as unknown as Setting<unknown>;

afterEach(() => localStorage.clear());

const refusing = (what: 'getItem' | 'setItem') =>
  vi.spyOn(Storage.prototype, what).mockImplementation(() => {
    throw new DOMException('refused', 'QuotaExceededError');
  });

const LIGHT_THEME: ThemeSettings = {
  darkMode: false,
  colorRegions: LIGHT_COLOR_REGIONS,
  backgroundImage: '',
  backgroundOpacity: 40,
  glassEffect: true,
};
const LIGHT_THEME_TEXT =
  '{"darkMode":false,"colorRegions":{"primary":{"r":139,"g":92,"b":246,"a":1},' +
  '"secondary":{"r":236,"g":72,"b":153,"a":1},"header":{"r":255,"g":255,"b":255,"a":0.9},' +
  '"sidebar":{"r":255,"g":255,"b":255,"a":0.8},"background":{"r":249,"g":250,"b":251,"a":1},' +
  '"text":{"r":17,"g":24,"b":39,"a":1},"accent":{"r":59,"g":130,"b":246,"a":1}},' +
  '"backgroundImage":"","backgroundOpacity":40,"glassEffect":true}';

describe('keys', () => {
  it('are the ones older builds stored under', () => {
    const keys = Object.fromEntries(Object.entries(SETTINGS).map(([name, entry]) => [name, entry.key]));
    expect(keys).toEqual({
      apiBaseUrl: 'apiBaseUrl',
      language: 'vorn-language',
      theme: 'vorn-theme-settings',
      notificationSoundEnabled: 'notificationSoundEnabled',
      notificationSound: 'notificationSound',
      steamClient: 'steamClient',
      dismissedUpdateVersion: 'tamel-dismissed-update-version',
      refreshInterval: 'autoRefreshInterval',
      autoJoinMinSlots: 'autoJoinMinSlots',
      autoJoinCheckInterval: 'autoJoinCheckInterval',
      rememberMe: 'tamel-remember-me',
      favoritesPerPage: 'favoritesPerPage',
      favoritesViewMode: 'favoritesViewMode',
      monitorInterval: 'tamel_monitor_interval',
      monitorEnabled: 'tamel_monitor_enabled',
    });
  });

  it('are each used once, and by no record kept elsewhere', () => {
    const keys = Object.values(SETTINGS).map((entry) => entry.key);
    const records = ['tamel-desktop-state', 'tamel_monitor_rules', 'tamel_monitor_notify'];
    expect(new Set([...keys, ...records, 'tamel_api_token', 'tamel_auth_status']).size).toBe(keys.length + 5);
  });
});

describe('a written value', () => {
  it.each<[Name, unknown, string, unknown]>([
    ['apiBaseUrl', ' http://x.example/ ', ' http://x.example/ ', ' http://x.example/ '],
    ['language', 'ja', 'ja', 'ja'],
    ['language', 'auto', 'auto', 'auto'],
    ['theme', LIGHT_THEME, LIGHT_THEME_TEXT, LIGHT_THEME],
    ['notificationSoundEnabled', false, 'false', false],
    ['notificationSoundEnabled', true, 'true', true],
    ['notificationSound', 'bell', 'bell', 'bell'],
    ['steamClient', 'steamchina', 'steamchina', 'steamchina'],
    ['dismissedUpdateVersion', '1.9.0', '1.9.0', '1.9.0'],
    ['refreshInterval', 120, '120', 120],
    ['refreshInterval', 0, '0', 0],
    ['autoJoinMinSlots', 5, '5', 5],
    ['autoJoinCheckInterval', 30, '30', 30],
    ['rememberMe', false, 'false', false],
    ['rememberMe', true, 'true', true],
    ['favoritesPerPage', 24, '24', 24],
    ['favoritesViewMode', 'list', 'list', 'list'],
    ['monitorInterval', 60, '60', 60],
    ['monitorInterval', 10, '30', 30],
    ['monitorInterval', 45.7, '45', 45],
    ['monitorInterval', NaN, '30', 30],
    ['monitorEnabled', true, 'true', true],
    ['monitorEnabled', false, 'false', false],
  ])('%s %j is stored as %j and reads back as %j', (name, value, text, readBack) => {
    expect(writeSetting(setting(name), value)).toBe(true);
    expect(localStorage.getItem(SETTINGS[name].key)).toBe(text);
    expect(readSetting(setting(name))).toEqual(readBack);
  });
});

describe('a stored text', () => {
  it.each<[Name, string | null, unknown]>([
    ['apiBaseUrl', null, SITE_URL],
    ['apiBaseUrl', '', SITE_URL],
    ['apiBaseUrl', 'http://127.0.0.1:9', 'http://127.0.0.1:9'],
    ['language', null, 'auto'],
    ['language', 'fr', 'fr'],
    ['language', '', ''],
    ['theme', null, DEFAULT_THEME_SETTINGS],
    ['theme', '{"darkMode":false}', { ...DEFAULT_THEME_SETTINGS, darkMode: false, colorRegions: LIGHT_COLOR_REGIONS }],
    ['notificationSoundEnabled', null, true],
    ['notificationSoundEnabled', 'true', true],
    ['notificationSoundEnabled', 'false', false],
    ['notificationSoundEnabled', 'FALSE', true],
    ['notificationSoundEnabled', '', true],
    ['notificationSound', null, 'bubble'],
    ['notificationSound', 'chime', 'chime'],
    ['notificationSound', 'bell', 'bell'],
    ['notificationSound', 'none', 'none'],
    ['notificationSound', 'trumpet', 'bubble'],
    ['steamClient', null, 'steam'],
    ['steamClient', 'steam', 'steam'],
    ['steamClient', 'steamchina', 'steamchina'],
    ['steamClient', 'SteamChina', 'steam'],
    ['steamClient', '', 'steam'],
    ['dismissedUpdateVersion', null, null],
    ['dismissedUpdateVersion', '1.9.0', '1.9.0'],
    ['refreshInterval', null, 60],
    ['refreshInterval', '45', 45],
    ['refreshInterval', '30s', 30],
    ['refreshInterval', 'soon', 60],
    ['refreshInterval', '{"', 60],
    ['refreshInterval', '', 60],
    ['refreshInterval', '-5', -5],
    ['autoJoinMinSlots', null, 4],
    ['autoJoinMinSlots', '3', 3],
    ['autoJoinMinSlots', '0', 1],
    ['autoJoinMinSlots', '11', 10],
    ['autoJoinMinSlots', 'many', 4],
    ['autoJoinCheckInterval', null, 7],
    ['autoJoinCheckInterval', '20', 20],
    ['autoJoinCheckInterval', '0', 2],
    ['autoJoinCheckInterval', '301', 300],
    ['autoJoinCheckInterval', '', 7],
    ['rememberMe', null, true],
    ['rememberMe', 'true', true],
    ['rememberMe', 'false', false],
    ['rememberMe', 'yes', false],
    ['rememberMe', '', false],
    ['favoritesPerPage', null, 12],
    ['favoritesPerPage', '24', 24],
    ['favoritesPerPage', '7', 7],
    ['favoritesPerPage', '0', 12],
    ['favoritesPerPage', '-24', 12],
    ['favoritesPerPage', 'all', 12],
    ['favoritesViewMode', null, 'card'],
    ['favoritesViewMode', 'list', 'list'],
    ['favoritesViewMode', 'grid', 'card'],
    ['monitorInterval', null, 30],
    ['monitorInterval', '20', 30],
    ['monitorInterval', '45', 45],
    ['monitorInterval', '600', 600],
    ['monitorInterval', 'abc', 30],
    ['monitorInterval', '', 30],
    ['monitorInterval', '60s', 60],
    ['monitorInterval', '-90', 30],
    ['monitorEnabled', null, false],
    ['monitorEnabled', 'true', true],
    ['monitorEnabled', 'TRUE', false],
    ['monitorEnabled', 'True', false],
    ['monitorEnabled', '1', false],
  ])('%s stored as %j reads as %j', (name, text, value) => {
    if (text !== null) localStorage.setItem(SETTINGS[name].key, text);
    expect(readSetting(setting(name))).toEqual(value);
  });

  it.each(['{', '[1]', 'null'])('theme %j that does not parse reads as the defaults, with a console line', (text) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    localStorage.setItem(SETTINGS.theme.key, text);
    expect(readSetting(SETTINGS.theme)).toEqual(DEFAULT_THEME_SETTINGS);
    expect(error).toHaveBeenCalledWith('Failed to load theme settings:', expect.anything());
  });
});

describe('storage that refuses', () => {
  it('reads as each fallback', () => {
    for (const name of Object.keys(SETTINGS) as Name[]) localStorage.setItem(SETTINGS[name].key, 'x');
    refusing('getItem');
    for (const name of Object.keys(SETTINGS) as Name[]) {
      expect(readSetting(setting(name)), name).toEqual(SETTINGS[name].fallback);
    }
  });

  it.each<[Name, unknown, string | null]>([
    ['apiBaseUrl', 'http://x.example', null],
    ['language', 'ko', 'Failed to save language choice:'],
    ['theme', LIGHT_THEME, 'Failed to save theme settings:'],
    ['notificationSoundEnabled', false, 'Failed to save sound setting:'],
    ['notificationSound', 'chime', 'Failed to save sound setting:'],
    ['steamClient', 'steamchina', 'Failed to save Steam client:'],
    ['dismissedUpdateVersion', '1.9.0', null],
    ['refreshInterval', 30, 'Failed to save refresh interval:'],
    ['autoJoinMinSlots', 2, 'Failed to save auto-join settings:'],
    ['autoJoinCheckInterval', 9, 'Failed to save auto-join settings:'],
    ['rememberMe', false, null],
    ['favoritesPerPage', 48, null],
    ['favoritesViewMode', 'list', null],
    ['monitorInterval', 60, null],
    ['monitorEnabled', true, null],
  ])('a refused write of %s is dropped, with the console line %j', (name, value, line) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    refusing('setItem');
    expect(writeSetting(setting(name), value)).toBe(false);
    if (line === null) expect(error).not.toHaveBeenCalled();
    else expect(error).toHaveBeenCalledWith(line, expect.any(DOMException));
  });
});

describe('announcing', () => {
  it('tells this window of a Steam client change, also when storage refused it', () => {
    const heard: string[] = [];
    const listen = (event: StorageEvent) => heard.push(`${event.key}=${event.newValue}`);
    window.addEventListener('storage', listen);
    writeSetting(SETTINGS.steamClient, 'steamchina');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    refusing('setItem');
    writeSetting(SETTINGS.steamClient, 'steam');
    window.removeEventListener('storage', listen);
    expect(heard).toEqual(['steamClient=steamchina', 'steamClient=steam']);
  });

  it('is for the Steam client alone', () => {
    const listen = vi.fn();
    window.addEventListener('storage', listen);
    writeSetting(SETTINGS.notificationSound, 'chime');
    writeSetting(SETTINGS.refreshInterval, 30);
    window.removeEventListener('storage', listen);
    expect(listen).not.toHaveBeenCalled();
    const announced = Object.entries(SETTINGS).filter(([, entry]) => 'announced' in entry && entry.announced);
    expect(announced.map(([name]) => name)).toEqual(['steamClient']);
  });
});
