import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { failedQueryResult, type ServerAddress, type ServerInfo } from '../query-bridge';
import { runLocalQueryPass } from './local-query-pass';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const addresses: ServerAddress[] = Array.from({ length: 8 }, (_, i) => ({ ip: `10.0.0.${i + 1}`, port: '27015' }));
const ok = (ip: string): ServerInfo => ({
  ...failedQueryResult(ip, '27015', ''),
  success: true,
  error: null,
  name: ip,
});

/** Queries that answer only when the test says so. */
function controlledQueries() {
  const waiting = new Map<string, (info: ServerInfo) => void>();
  let inFlight = 0;
  let most = 0;
  const query = (ip: string) =>
    new Promise<ServerInfo>((resolve) => {
      inFlight += 1;
      most = Math.max(most, inFlight);
      waiting.set(ip, (info) => {
        inFlight -= 1;
        resolve(info);
      });
    });
  return { query, waiting, most: () => most, started: () => [...waiting.keys()] };
}

describe('runLocalQueryPass', () => {
  it('keeps at most three queries waiting and takes the next address as each ends', async () => {
    const q = controlledQueries();
    const answered: string[] = [];
    const settled: string[] = [];
    let done = false;
    const pass = runLocalQueryPass(addresses, {
      query: q.query,
      onAnswer: (a) => answered.push(a.ip),
      onSettled: (a) => settled.push(a.ip),
    }).then(() => {
      done = true;
    });
    await vi.advanceTimersByTimeAsync(0);
    expect(q.started()).toEqual(['10.0.0.1', '10.0.0.2', '10.0.0.3']);
    q.waiting.get('10.0.0.2')!(ok('10.0.0.2'));
    await vi.advanceTimersByTimeAsync(0);
    expect(q.started()).toHaveLength(4);
    q.waiting.get('10.0.0.1')!(failedQueryResult('10.0.0.1', '27015', 'Failed to receive'));
    for (const ip of addresses.map((a) => a.ip).slice(2)) {
      await vi.advanceTimersByTimeAsync(0);
      q.waiting.get(ip)?.(ok(ip));
    }
    await pass;
    expect(done).toBe(true);
    expect(q.most()).toBe(3);
    expect(answered).not.toContain('10.0.0.1');
    expect(answered).toHaveLength(7);
    expect(settled).toHaveLength(8);
  });

  it('gives up on a silent server after 5 s, moves on, and drops its late answer', async () => {
    const q = controlledQueries();
    const answered: string[] = [];
    const settled: string[] = [];
    const pass = runLocalQueryPass(addresses.slice(0, 4), {
      query: q.query,
      onAnswer: (a) => answered.push(a.ip),
      onSettled: (a) => settled.push(a.ip),
    });
    await vi.advanceTimersByTimeAsync(0);
    q.waiting.get('10.0.0.2')!(ok('10.0.0.2'));
    q.waiting.get('10.0.0.3')!(ok('10.0.0.3'));
    await vi.advanceTimersByTimeAsync(0);
    q.waiting.get('10.0.0.4')!(ok('10.0.0.4'));
    await vi.advanceTimersByTimeAsync(4999);
    expect(settled).not.toContain('10.0.0.1');
    await vi.advanceTimersByTimeAsync(1);
    await pass;
    expect(settled).toContain('10.0.0.1');
    q.waiting.get('10.0.0.1')!(ok('10.0.0.1'));
    await vi.advanceTimersByTimeAsync(0);
    expect(answered).toEqual(['10.0.0.2', '10.0.0.3', '10.0.0.4']);
  });

  it('treats a rejected query like a failure', async () => {
    const settled: string[] = [];
    await runLocalQueryPass(addresses.slice(0, 2), {
      query: async () => {
        throw new Error('boom');
      },
      onAnswer: () => {
        throw new Error('no answer expected');
      },
      onSettled: (a) => settled.push(a.ip),
    });
    expect(settled).toEqual(['10.0.0.1', '10.0.0.2']);
  });
});
