import { afterEach, describe, expect, it } from 'vitest';
import { buildSteamJoinUrl, csAppIdFor, isCounterStrikeGame } from './steam-join-url';
import { SETTINGS } from '../../core/settings/registry';
import { writeSetting } from '../../core/settings/setting';

afterEach(() => localStorage.clear());

const RUN = 'rungame/730/76561202255233023/+connect 1.2.3.4:27015';

describe('buildSteamJoinUrl', () => {
  it.each([
    ['CS2 app id', 730, undefined, `steam://${RUN}`],
    ['another game by id', 440, undefined, 'steam://connect/1.2.3.4:27015'],
    [
      'CS:GO by name, any case',
      undefined,
      'COUNTER-STRIKE: Global Offensive',
      'steam://rungame/4465480/76561202255233023/+connect 1.2.3.4:27015',
    ],
    ['the id decides the kind, the name the app', 4465480, 'Counter-Strike 2', `steam://${RUN}`],
    ['another game by name', undefined, 'Team Fortress', 'steam://connect/1.2.3.4:27015'],
    ['nothing known', undefined, undefined, `steam://${RUN}`],
    ['id 0 lets the name decide', 0, "Garry's Mod", 'steam://connect/1.2.3.4:27015'],
  ])('%s', (_case, gameId, gameName, url) => {
    expect(buildSteamJoinUrl('1.2.3.4', '27015', gameId, gameName)).toBe(url);
  });

  it('uses the Steam China scheme in both forms when set, read at each call', () => {
    writeSetting(SETTINGS.steamClient, 'steamchina');
    expect(buildSteamJoinUrl('1.2.3.4', 27015, 730)).toBe(`steamchina://${RUN}`);
    expect(buildSteamJoinUrl('1.2.3.4', 27015, 440)).toBe('steamchina://connect/1.2.3.4:27015');
    writeSetting(SETTINGS.steamClient, 'steam');
    expect(buildSteamJoinUrl('1.2.3.4', 27015, 440)).toBe('steam://connect/1.2.3.4:27015');
  });

  it('treats any stored text but "steamchina" as the international client', () => {
    localStorage.setItem('steamClient', 'SteamChina');
    expect(buildSteamJoinUrl('1.2.3.4', 27015, 440)).toBe('steam://connect/1.2.3.4:27015');
  });

  it('builds from a host name', () => {
    expect(buildSteamJoinUrl('play.example.org', '27016', 440)).toBe('steam://connect/play.example.org:27016');
  });

  it.each([
    ['a blank in the host', '1.2.3.4 +exec evil.cfg', '27015'],
    ['a plus in the host', '1.2.3.4+quit', '27015'],
    ['a slash in the host', 'host/../x', '27015'],
    ['an empty host', '', '27015'],
    ['a blank host', ' ', '27015'],
    ['a lone plus as host', '+', '27015'],
    ['a host with a leading blank', ' 1.2.3.4', '27015'],
    ['a host with a line break', '1.2.3.4\n+quit', '27015'],
    ['a port with a blank around it', '1.2.3.4', ' 27015'],
    ['a negative port', '1.2.3.4', '-1'],
    ['a port and more', '1.2.3.4', '27015 +exec x'],
    ['port 0', '1.2.3.4', '0'],
    ['port 65536', '1.2.3.4', '65536'],
    ['an empty port', '1.2.3.4', ''],
    ['a fractional port', '1.2.3.4', '27015.5'],
    ['a port in hex', '1.2.3.4', '0x10'],
    ['an address with its own port as host', '1.2.3.4:27015', '27015'],
  ])('builds no link for %s', (_case, host, port) => {
    expect(buildSteamJoinUrl(host, port, 730)).toBeNull();
    expect(buildSteamJoinUrl(host, port, 440)).toBeNull();
  });

  it('accepts the port range edges', () => {
    expect(buildSteamJoinUrl('1.2.3.4', 1, 440)).toBe('steam://connect/1.2.3.4:1');
    expect(buildSteamJoinUrl('1.2.3.4', 65535, 440)).toBe('steam://connect/1.2.3.4:65535');
  });
});

describe('game recognition', () => {
  it.each([
    [740, undefined, true],
    [440, 'Counter-Strike 2', false],
    [undefined, 'counter-strike 2', true],
    [undefined, 'Counter-Strike 2 Deathmatch', false],
    [undefined, '', null],
    [-1, undefined, null],
  ])('isCounterStrikeGame(%s, %s) is %s', (id, name, expected) => {
    expect(isCounterStrikeGame(id, name)).toBe(expected);
  });

  it('starts CS:GO only for its exact name', () => {
    expect(csAppIdFor('counter-strike: global offensive')).toBe(4465480);
    expect(csAppIdFor('Counter-Strike 2')).toBe(730);
    expect(csAppIdFor(undefined)).toBe(730);
  });
});
