import { describe, expect, it } from 'vitest';
import { cloudFavoriteToServer, filterFavorites, type CloudFavorite } from './cloud-favorite';

describe('cloudFavoriteToServer', () => {
  it('maps a full entry', () => {
    const server = cloudFavoriteToServer({
      server_ip: '10.0.0.5',
      server_port: 27016,
      server_name: 'Saved',
      current_name: 'Now',
      map_name: 'de_inferno',
      map_image_url: 'https://img/x.webp',
      category: 'Zombie',
      players: 7,
      current_players: 9,
      max_players: 20,
      bots: 2,
      real_players: 5,
      game: 'Counter-Strike 2',
      country_code: 'DE',
      country_name: 'Germany',
      priority: 3,
      last_updated: '2025-01-01T00:00:00Z',
      online: true,
      is_online: false,
    });
    expect(server).toMatchObject({
      name: 'Now',
      ip: '10.0.0.5',
      port: 27016,
      display_address: '10.0.0.5',
      players: 7,
      max_players: 20,
      bots: 2,
      real_players: 5,
      map_name: 'de_inferno',
      map_image_url: 'https://img/x.webp',
      category: 'Zombie',
      game: 'Counter-Strike 2',
      country_code: 'DE',
      country_name: 'Germany',
      priority: 3,
      last_updated: '2025-01-01T00:00:00Z',
      Online: true,
      region: '',
      mode: '',
      comments: '',
      mapnamecn: '',
      vac: false,
      password: false,
      version: '',
      game_id: 0,
    });
  });

  it.each<[string, CloudFavorite, Partial<ReturnType<typeof cloudFavoriteToServer>>]>([
    [
      'an empty current name falls back to the saved one',
      { current_name: '', server_name: 'Saved' },
      { name: 'Saved' },
    ],
    ['no names at all', {}, { name: '', ip: '', port: '', map_name: '', category: '' }],
    ['players 0 wins over current players', { players: 0, current_players: 5 }, { players: 0, real_players: 0 }],
    ['missing players take current players', { current_players: 5 }, { players: 5, real_players: 5 }],
    ['real players fall back to players', { players: 4, current_players: 6 }, { real_players: 4 }],
    ['online false wins over is_online true', { online: false, is_online: true }, { Online: false }],
    ['online null takes is_online', { online: null, is_online: true }, { Online: true }],
    ['neither online flag', {}, { Online: false }],
    ['a port sent as text stays text', { server_ip: 'h', server_port: '27020' }, { port: '27020' }],
    ['counts sent as text become numbers', { players: '3', max_players: 'x' }, { players: 3, max_players: 0 }],
  ])('%s', (_name, entry, expected) => {
    expect(cloudFavoriteToServer(entry)).toMatchObject(expected);
  });

  it('leaves out a missing map picture', () => {
    expect('map_image_url' in cloudFavoriteToServer({ map_name: 'x' })).toBe(false);
  });
});

describe('filterFavorites', () => {
  const list: CloudFavorite[] = [
    { server_ip: '10.0.0.1', server_port: 27015, current_name: 'Alpha ZE', map_name: 'ze_Mako', category: 'Zombie' },
    {
      server_ip: '10.0.0.2',
      server_port: 27016,
      current_name: '',
      server_name: 'Bravo Surf',
      map_name: 'surf_ski',
      category: 'Surf',
    },
    {
      server_ip: '192.168.5.9',
      server_port: '28000',
      current_name: 'Charlie',
      map_name: 'de_dust2',
      category: 'Casual',
    },
  ];
  const names = (search: string) => filterFavorites(list, search).map((f) => f.server_ip);

  it.each([
    ['', ['10.0.0.1', '10.0.0.2', '192.168.5.9']],
    ['   ', ['10.0.0.1', '10.0.0.2', '192.168.5.9']],
    ['ALPHA', ['10.0.0.1']],
    ['bravo', ['10.0.0.2']],
    ['10.0.0.2:27016', ['10.0.0.2']],
    ['5.9:28', ['192.168.5.9']],
    ['mako', ['10.0.0.1']],
    ['CASUAL', ['192.168.5.9']],
    [' surf', ['10.0.0.2']],
    [' alpha', []],
    ['nothing', []],
  ])('%j matches %j', (search, expected) => {
    expect(names(search)).toEqual(expected);
  });
});
