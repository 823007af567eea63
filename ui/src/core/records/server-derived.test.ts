import { describe, expect, it } from 'vitest';
import {
  ipPortId,
  isServerOnline,
  joinHost,
  loadBand,
  loadPercent,
  serverAddressText,
  serverApiId,
} from './server-derived';
import { readServerRecord } from './server-record';

describe('address text', () => {
  it.each<[string, object, string]>([
    [
      'the port comes from `port`, never from the display address',
      { display_address: '203.0.113.5:27016', ip: '198.51.100.1', port: 27015 },
      '203.0.113.5:27015',
    ],
    ['the ip stands in for an empty display address', { ip: '198.51.100.1', port: '27015' }, '198.51.100.1:27015'],
    [
      'a host name is kept',
      { display_address: 'play.example.org', ip: '198.51.100.1', port: 27020 },
      'play.example.org:27020',
    ],
    ['no port gives the host alone', { ip: '198.51.100.1' }, '198.51.100.1'],
    ['port 0 gives the host alone', { ip: '198.51.100.1', port: 0 }, '198.51.100.1'],
    ['capitalised keys too', { Addr: '198.51.100.2', Port: 27016 }, '198.51.100.2:27016'],
  ])('%s', (_name, raw, expected) => {
    expect(serverAddressText(readServerRecord(raw))).toBe(expected);
  });

  it('joins on the host of the address text', () => {
    expect(joinHost(readServerRecord({ display_address: 'a.example:1', ip: '198.51.100.1', port: 2 }))).toBe(
      'a.example',
    );
  });
});

describe('API ids', () => {
  it.each<[object, string | number, string]>([
    [{ ip: '198.51.100.1', port: 27015, ID: 77 }, 77, '198.51.100.1:27015'],
    [{ ip: '198.51.100.1', port: 27015, ID: 'abc' }, 'abc', '198.51.100.1:27015'],
    [{ ip: '198.51.100.1', port: 27015 }, '198.51.100.1:27015', '198.51.100.1:27015'],
    [{ ip: '198.51.100.1', port: 27015, ID: '' }, '198.51.100.1:27015', '198.51.100.1:27015'],
    [{ Addr: '198.51.100.1', Port: 27016, ID: 0 }, 0, '198.51.100.1:27016'],
  ])('%j', (raw, apiId, ipPort) => {
    const record = readServerRecord(raw);
    expect(serverApiId(record)).toBe(apiId);
    expect(ipPortId(record)).toBe(ipPort);
  });
});

describe('online test', () => {
  it.each<[object, boolean]>([
    [{ game: 'Counter-Strike 2', Online: false }, true],
    [{ max_players: 1 }, true],
    [{ MaxPlayers: 10 }, true],
    [{ Online: true }, true],
    [{ players: 5 }, false],
    [{}, false],
  ])('%j → %s', (raw, online) => {
    expect(isServerOnline(readServerRecord(raw))).toBe(online);
  });
});

describe('load', () => {
  it.each([
    [101, 100, 101, 'high'],
    [80, 100, 80, 'high'],
    [79, 100, 79, 'medium'],
    [1, 2, 50, 'medium'],
    [1, 200, 1, 'low'],
    [1, 1000, 0, 'empty'],
    [5, 0, 0, 'empty'],
    [1, 8, 13, 'low'],
    [1, 3, 33, 'low'],
    [5, 8, 63, 'medium'],
  ])('%i of %i → %i %%, %s', (players, max, percent, band) => {
    expect(loadPercent(players, max)).toBe(percent);
    expect(loadBand(loadPercent(players, max))).toBe(band);
  });
});
