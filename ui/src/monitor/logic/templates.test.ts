import { afterEach, describe, expect, it, vi } from 'vitest';
import { SITE_URL } from '../../core/api/config';
import { en } from '../../core/i18n/en';
import { matchMapPattern } from './match-pattern';
import { previewMatch, testMatch, type MonitorMatch } from './monitor-match';
import {
  applyTemplate,
  DEFAULT_MESSAGE_TEMPLATE,
  monitorMapImageUrl,
  placeholderLabel,
  TEMPLATE_PLACEHOLDERS,
} from './templates';

const match = (changes: Partial<MonitorMatch> = {}): MonitorMatch => ({ ...testMatch(), ...changes });

afterEach(() => localStorage.clear());

describe('applyTemplate', () => {
  it.each<[string, string, Partial<MonitorMatch>, string]>([
    ['empty template: the default message', '', {}, '🎮 Test Server | Map: ze_test_map | Players: 32/64'],
    [
      'every placeholder but time',
      '{servername}|{mapname}|{players}|{maxplayers}|{address}|{rulename}|{pattern}',
      {},
      'Test Server|ze_test_map|32|64|127.0.0.1:27015|Test Rule|ze_*',
    ],
    ['capitals count too', '{SERVERNAME} on {MapName}', {}, 'Test Server on ze_test_map'],
    ['every occurrence', '{players}+{players}', {}, '32+32'],
    [
      'dollar signs and symbols stay as they are',
      '{servername}',
      { serverName: '$& $1 $$ <b>&amp;</b>' },
      '$& $1 $$ <b>&amp;</b>',
    ],
    [
      'a value holding a later placeholder has it filled in',
      '{servername} @ {address}',
      { serverName: 'Fake {address} {MAPNAME}' },
      'Fake 127.0.0.1:27015 ze_test_map @ 127.0.0.1:27015',
    ],
    ['a value holding an earlier placeholder keeps it', '{mapname}', { mapName: 'de_{servername}' }, 'de_{servername}'],
    ['unknown braces stay', '{server} {players', {}, '{server} {players'],
    ['the preview sample', '{servername} / {rulename}', previewMatch(), 'My Server / My Rule'],
  ])('%s', (_, template, changes, expected) => {
    expect(applyTemplate(template, match(changes))).toBe(expected);
  });

  it('a missing template is the default', () => {
    expect(applyTemplate(undefined, match())).toBe(applyTemplate(DEFAULT_MESSAGE_TEMPLATE, match()));
  });

  it('{time} is the local time of filling in', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2024, 4, 6, 7, 8, 9));
    expect(applyTemplate('at {time}', match())).toBe(`at ${new Date(2024, 4, 6, 7, 8, 9).toLocaleString()}`);
    vi.useRealTimers();
  });

  it('{mapimage} is the map picture address', () => {
    expect(applyTemplate('{mapimage}', match())).toBe(`${SITE_URL}/mapimage/ze_test_map.webp`);
  });
});

describe('monitorMapImageUrl', () => {
  it.each([
    ['ze_test', '/mapimage/ze_test.webp'],
    ['', '/mapimage/default_1.webp'],
    ['de dust/2', '/mapimage/de%20dust%2F2.webp'],
    ["a-_.!~*'()b", "/mapimage/a-_.!~*'()b.webp"],
    ['地图?#', '/mapimage/%E5%9C%B0%E5%9B%BE%3F%23.webp'],
  ])('%j', (map, path) => {
    expect(monitorMapImageUrl(map)).toBe(`${SITE_URL}${path}`);
  });

  it('follows the configured API address, and the built-in one when it is empty', () => {
    localStorage.setItem('apiBaseUrl', 'http://127.0.0.1:9');
    expect(monitorMapImageUrl('x')).toBe('http://127.0.0.1:9/mapimage/x.webp');
    localStorage.setItem('apiBaseUrl', '');
    expect(monitorMapImageUrl('x')).toBe(`${SITE_URL}/mapimage/x.webp`);
  });
});

describe('placeholder chips', () => {
  it('list the nine placeholders in order, labelled from the tables or the built-in description', () => {
    expect(TEMPLATE_PLACEHOLDERS.map((p) => p.placeholder)).toEqual([
      '{servername}',
      '{mapname}',
      '{players}',
      '{maxplayers}',
      '{address}',
      '{rulename}',
      '{pattern}',
      '{time}',
      '{mapimage}',
    ]);
    expect(TEMPLATE_PLACEHOLDERS.map((p) => placeholderLabel(p, en))).toEqual([
      'Server name',
      'Map name',
      'Players',
      'Max players',
      'Address',
      'Rule name',
      'Pattern',
      'Time',
      'Map preview image URL',
    ]);
    expect(placeholderLabel(TEMPLATE_PLACEHOLDERS[1], {})).toBe('Current map name');
  });
});

describe('matchMapPattern', () => {
  it.each<[string, string, boolean]>([
    ['ZE_Example', 'ze_*', true],
    ['de_dust2', '*dust*', true],
    ['de_mirage_ce', 'de_mirage', false],
    ['de_mirage', '  DE_Mirage ', true],
    ['a.b', 'a.b', true],
    ['axb', 'a.b', false],
    ['anything', '*', true],
    ['', '*', false],
    ['de_dust2', '', false],
    ['de_dust2', '   ', false],
    ['x(1)', 'x(1)', true],
    ['a+b|c', 'a+b|c', true],
    ['ab', 'a+b', false],
    ['[x]', '[x]', true],
    ['zé_Ünïcode', 'ZÉ_*', true],
    ['de_dust', 'de_dust2?', true],
    ['?ab', '?ab', true],
    ['ab', '?ab', false],
  ])('%j against %j: %s', (map, pattern, expected) => {
    expect(matchMapPattern(map, pattern)).toBe(expected);
  });
});
