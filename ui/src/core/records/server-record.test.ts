import { describe, expect, it } from 'vitest';
import { readServerRecord, readServerRecords } from './server-record';

const snake = {
  ip: '203.0.113.5',
  port: 27015,
  name: 'Dust',
  map_name: 'de_dust2',
  players: 7,
  max_players: 20,
  bots: 1,
  country_name: 'Germany',
  country_code: 'DE',
  vac: true,
  game_id: 730,
};
const capitalised = {
  Addr: '203.0.113.5',
  Port: 27015,
  Name: 'Dust',
  Map: 'de_dust2',
  Players: 7,
  MaxPlayers: 20,
  Bots: 1,
  Country: 'Germany',
  CountryCode: 'DE',
  VAC: true,
  GameID: 730,
};
const readFields = (raw: object) => {
  const r = readServerRecord(raw);
  return [
    r.ip,
    r.port,
    r.name,
    r.map_name,
    r.players,
    r.max_players,
    r.bots,
    r.country_name,
    r.country_code,
    r.vac,
    r.game_id,
  ];
};

describe('readServerRecord', () => {
  it('reads a record with only the capitalised keys like its snake_case twin', () => {
    expect(readFields(capitalised)).toEqual(readFields(snake));
    expect(readFields(snake)).toEqual(['203.0.113.5', 27015, 'Dust', 'de_dust2', 7, 20, 1, 'Germany', 'DE', true, 730]);
  });

  it.each<[string, object, Partial<Record<string, unknown>>]>([
    [
      'an empty object takes every default',
      {},
      {
        name: 'Unknown Server',
        ip: '',
        port: '',
        game: '',
        players: 0,
        max_players: 0,
        bots: 0,
        map_name: 'Unknown',
        country_code: '',
        vac: false,
        password: false,
        version: '',
        game_id: 0,
        Online: false,
      },
    ],
    [
      'an empty text falls back to the capitalised key',
      { name: '', Name: 'Alt', map_name: '', Map: 'cs_office' },
      { name: 'Alt', map_name: 'cs_office' },
    ],
    [
      'a number falls back only when missing or null',
      { players: 0, Players: 5, bots: null, Bots: 2 },
      { players: 0, bots: 2 },
    ],
    ['a flag falls back only when missing or null', { vac: false, VAC: true }, { vac: false }],
    ['port 0 counts as missing', { port: 0, Port: 27016 }, { port: 27016 }],
    ['port "0" and no fallback leaves it empty', { port: '0' }, { port: '' }],
    ['a text port stays text', { port: '27015' }, { port: '27015' }],
    [
      'numbers sent as text are read as numbers',
      { players: '12', max_players: '32' },
      { players: 12, max_players: 32 },
    ],
    [
      'values of no usable type take the default',
      { players: 'many', name: { x: 1 }, vac: 'yes' },
      { players: 0, name: 'Unknown Server', vac: false },
    ],
    ['password has no capitalised fallback', { Password: true }, { password: false }],
    [
      'game has no fallback here; GameDesc stays for the detail view',
      { GameDesc: 'Counter-Strike 2' },
      { game: '', GameDesc: 'Counter-Strike 2' },
    ],
  ])('%s', (_name, raw, expected) => {
    expect(readServerRecord(raw)).toMatchObject(expected);
  });

  it('keeps the optional keys only when they carry something', () => {
    const full = readServerRecord({
      ID: 42,
      map_image_url: '/mapimage/x.webp',
      alternate_servers: [{ ip: 'h', port: 1 }],
    });
    expect(full).toMatchObject({
      ID: 42,
      map_image_url: '/mapimage/x.webp',
      alternate_servers: [{ ip: 'h', port: 1 }],
    });
    const bare = readServerRecord({ ID: null, map_image_url: '', alternate_servers: null });
    expect(['ID', 'map_image_url', 'alternate_servers'].filter((k) => k in bare)).toEqual([]);
  });

  it('carries other keys of the site over, but never lets "__proto__" become the record\'s prototype', () => {
    const record = readServerRecord(JSON.parse('{"name":"A","GameDesc":"CS2","__proto__":{"hidden":1,"toString":5}}'));
    expect(Object.getPrototypeOf(record)).toBe(Object.prototype);
    expect(record.GameDesc).toBe('CS2');
    expect('hidden' in record).toBe(false);
    expect(String(record)).toBe('[object Object]');
  });

  it('reads no list as an empty one and skips entries that are not objects', () => {
    expect(readServerRecords(undefined)).toEqual([]);
    expect(readServerRecords([null, 3, 'x', [], { name: 'A' }]).map((r) => r.name)).toEqual(['A']);
  });
});
