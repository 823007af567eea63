import { expect, it } from 'vitest';
import { readLoginToken } from './login-token';

const user = { avatar_url: 'https://a/x.png', id: 42, provider: 'discord', username: 'Ann' };

it.each([
  [
    'a full payload',
    JSON.stringify({ token: 'abc.DEF-123_~+/=', user }),
    {
      kind: 'token',
      token: 'abc.DEF-123_~+/=',
      user: { id: 42, username: 'Ann', avatar: 'https://a/x.png', provider: 'discord' },
    },
  ],
  [
    'empty name and provider',
    JSON.stringify({ token: 't', user: { avatar_url: '', id: 0, provider: '', username: '' } }),
    { kind: 'token', token: 't', user: { id: 0, username: 'User', avatar: '', provider: 'steam' } },
  ],
  [
    'no user at all',
    JSON.stringify({ token: 't' }),
    { kind: 'token', token: 't', user: { id: 0, username: 'User', avatar: '', provider: 'steam' } },
  ],
  [
    'fields of the wrong type',
    JSON.stringify({ token: 't', user: { id: '42', username: 7, provider: ['x'], avatar_url: {} } }),
    { kind: 'token', token: 't', user: { id: 0, username: 'User', avatar: '', provider: 'steam' } },
  ],
  ['an empty token', JSON.stringify({ token: '', user }), { kind: 'no-token' }],
  ['no token', JSON.stringify({ user }), { kind: 'no-token' }],
  ['a token that is no text', JSON.stringify({ token: 12345 }), { kind: 'no-token' }],
  ['JSON that is no object', '"just text"', { kind: 'no-token' }],
  ['a token with a line break', JSON.stringify({ token: 'abc\r\nX-Evil: 1' }), { kind: 'unusable-token' }],
  ['a token with a blank', JSON.stringify({ token: 'two words' }), { kind: 'unusable-token' }],
  ['a token beyond any header', JSON.stringify({ token: 'x'.repeat(9000) }), { kind: 'unusable-token' }],
  ['text that is not JSON', '{"token": "secret-abc', { kind: 'unreadable', errorKind: 'SyntaxError' }],
  ['a payload that is no text', { token: 'secret-abc' }, { kind: 'unreadable', errorKind: 'TypeError' }],
  ['no payload', null, { kind: 'unreadable', errorKind: 'TypeError' }],
])('%s', (_name, payload, reading) => {
  expect(readLoginToken(payload)).toEqual(reading);
});
