// Test helper: one loopback server for a whole test file, up before its first test and closed after its last.
import { afterAll, beforeAll } from 'vitest';

/** Stands for the server as soon as the file loads; it answers only once the server is up. */
export function serverOfFile<S extends { close(): Promise<void> }>(start: () => Promise<S>): S {
  let server: S | undefined;
  beforeAll(async () => {
    server = await start();
  });
  afterAll(() => server?.close());
  const up = (): S => {
    if (!server) throw new Error('the test server is not up yet');
    return server;
  };
  return new Proxy({} as S, {
    get: (_, key) => {
      const value: unknown = Reflect.get(up(), key);
      return typeof value === 'function' ? value.bind(up()) : value;
    },
  });
}
