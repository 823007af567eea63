// One pass of live queries over the local favourites: three at a time, each given up after 5 s.
import type { ServerAddress, ServerInfo } from '../query-bridge';

export const LOCAL_QUERY_CONCURRENCY = 3;
export const LOCAL_QUERY_TIMEOUT_MS = 5000;

export interface LocalQueryPassOptions {
  query: (ip: string, port: string) => Promise<ServerInfo>;
  /** Called for a successful answer only. */
  onAnswer: (address: ServerAddress, info: ServerInfo) => void;
  /** Called once per address when its wait ends, whatever the outcome. */
  onSettled?: (address: ServerAddress) => void;
  concurrency?: number;
  timeoutMs?: number;
}

function raceTimeout<T>(work: Promise<T>, ms: number): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error('timeout')), ms);
  });
  return Promise.race([work, timeout]).finally(() => clearTimeout(timer));
}

/**
 * Resolves when every address has answered, failed or timed out. An abandoned query runs on
 * natively; its late answer is dropped here.
 */
export async function runLocalQueryPass(
  addresses: readonly ServerAddress[],
  options: LocalQueryPassOptions,
): Promise<void> {
  const {
    query,
    onAnswer,
    onSettled,
    concurrency = LOCAL_QUERY_CONCURRENCY,
    timeoutMs = LOCAL_QUERY_TIMEOUT_MS,
  } = options;
  let next = 0;
  const worker = async () => {
    while (next < addresses.length) {
      const address = addresses[next++];
      try {
        const info = await raceTimeout(query(address.ip, address.port), timeoutMs);
        if (info.success) onAnswer(address, info);
      } catch {
        // A time-out or failure leaves the placeholder; nothing is reported.
      }
      onSettled?.(address);
    }
  };
  await Promise.all(Array.from({ length: Math.min(concurrency, addresses.length) }, worker));
}
