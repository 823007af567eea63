import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ShellBridge } from '../shell/core';
import {
  NOT_IN_DESKTOP_SHELL,
  failedQueryResult,
  isDesktopRuntime,
  isIpv4Address,
  isValidHostname,
  parseServerAddress,
  queryServerA2s,
  type ServerInfo,
} from './query-bridge';

function installBridge(invoke: ShellBridge['invoke']) {
  const spy = vi.fn(invoke);
  window.__VORN_IPC__ = { invoke: spy };
  return spy;
}

afterEach(() => {
  delete window.__VORN_IPC__;
});

describe('isIpv4Address', () => {
  it.each([
    ['10.0.0.5', true],
    ['0.0.0.0', true],
    ['255.255.255.255', true],
    ['256.0.0.1', false],
    ['010.0.0.5', false],
    ['10.0.0', false],
    ['10.0.0.5.1', false],
    ['10..0.5', false],
    [' 10.0.0.5', false],
    ['+1.0.0.5', false],
    ['1e1.0.0.5', false],
    ['0x1.0.0.5', false],
    ['1.0.0.5.', false],
    ['', false],
  ])('%j gives %s', (text, expected) => {
    expect(isIpv4Address(text)).toBe(expected);
  });
});

describe('isValidHostname', () => {
  it.each([
    ['example.com', true],
    ['a', true],
    ['a-b.c-d', true],
    ['010.0.0.5', true],
    ['300.1.1.1', true],
    ['xn--bcher-kva.example', true],
    ['a'.repeat(253), true],
    ['a'.repeat(254), false],
    ['-start.example', false],
    ['end-.example', false],
    ['under_score.example', false],
    ['trailing.dot.', false],
    ['double..dot', false],
    ['', false],
    ['spa ce', false],
    ['bücher.example', false],
  ])('%j gives %s', (text, expected) => {
    expect(isValidHostname(text)).toBe(expected);
  });
});

describe('parseServerAddress', () => {
  it.each([
    [' 10.0.0.5 : 27015 ', { ip: '10.0.0.5', port: '27015' }],
    ['play.example.com:27015', { ip: 'play.example.com', port: '27015' }],
    ['10.0.0.5:1', { ip: '10.0.0.5', port: '1' }],
    ['10.0.0.5:65535', { ip: '10.0.0.5', port: '65535' }],
    ['10.0.0.5:27015.5', { ip: '10.0.0.5', port: '27015.5' }],
    ['10.0.0.5:1e3', { ip: '10.0.0.5', port: '1e3' }],
    ['10.0.0.5:0x10', { ip: '10.0.0.5', port: '0x10' }],
    ['010.0.0.5:27015', { ip: '010.0.0.5', port: '27015' }],
    ['300.1.1.1:27015', { ip: '300.1.1.1', port: '27015' }],
    ['10.0.0.5', null],
    ['10.0.0.5:', null],
    [':27015', null],
    ['10.0.0.5:27015:1', null],
    ['[::1]:27015', null],
    ['10.0.0.5:0', null],
    ['10.0.0.5:65536', null],
    ['10.0.0.5:abc', null],
    ['10.0.0.5:Infinity', null],
    ['-bad.example:27015', null],
    ['bad_host:27015', null],
    [`${'a'.repeat(254)}:27015`, null],
    ['   ', null],
    ['', null],
  ])('%j gives %j', (text, expected) => {
    expect(parseServerAddress(text)).toEqual(expected);
  });
});

describe('failedQueryResult', () => {
  it('has the native record keys in order, empty but for the given texts', () => {
    const record = failedQueryResult('10.0.0.5', 'abc', 'boom');
    expect(JSON.stringify(record)).toBe(
      '{"success":false,"error":"boom","ip":"10.0.0.5","port":"abc","name":"","map_name":"","game":"",' +
        '"players":0,"max_players":0,"bots":0,"real_players":0,"server_type":"","environment":"",' +
        '"password":false,"vac":false,"version":""}',
    );
  });
});

describe('queryServerA2s', () => {
  const nativeRecord: ServerInfo = {
    ...failedQueryResult(' odd host ', '0x10', ''),
    success: true,
    error: null,
    name: 'Vorn Test Server',
  };

  it('outside the desktop shell answers a failure record at once', async () => {
    expect(isDesktopRuntime()).toBe(false);
    await expect(queryServerA2s('10.0.0.5', '27015')).resolves.toEqual(
      failedQueryResult('10.0.0.5', '27015', NOT_IN_DESKTOP_SHELL),
    );
    expect(NOT_IN_DESKTOP_SHELL.endsWith('— A2S query requires the desktop app')).toBe(true);
  });

  it('passes host and port unchanged and answers the native record as it is', async () => {
    const invoke = installBridge(() => Promise.resolve(nativeRecord));
    expect(isDesktopRuntime()).toBe(true);
    await expect(queryServerA2s(' odd host ', '0x10')).resolves.toBe(nativeRecord);
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledWith('query_server_a2s', { ip: ' odd host ', port: '0x10' });
  });

  it.each([
    ['a rejection text', 'Query task failed: task 7 panicked', 'Query task failed: task 7 panicked'],
    ['an Error', new Error('bridge closed'), 'bridge closed'],
    ['another value', 42, '42'],
  ])('turns %s into a failure record and logs it', async (_what, rejection, message) => {
    installBridge(() => Promise.reject(rejection));
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(queryServerA2s('10.0.0.5', '27015')).resolves.toEqual(failedQueryResult('10.0.0.5', '27015', message));
    expect(log).toHaveBeenCalledWith('[A2S] Query failed:', message);
  });

  it('also catches a bridge that throws instead of rejecting', async () => {
    installBridge(() => {
      throw new Error('not callable');
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(queryServerA2s('10.0.0.5', '27015')).resolves.toEqual(
      failedQueryResult('10.0.0.5', '27015', 'not callable'),
    );
  });
});
