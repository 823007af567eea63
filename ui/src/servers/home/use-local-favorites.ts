// Live rows of the local favourites and the passes that query them.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { queryServerA2s } from '../query-bridge';
import type { ServerRecord } from '../../core/records/server-record';
import { runLocalQueryPass } from './local-query-pass';
import { liveRow, parseFavorites, placeholderRow, rowKey } from './local-rows';

export interface LocalFavorites {
  rows: ServerRecord[];
  loading: boolean;
  /** True while some pass still waits for this address. */
  isPending: (row: ServerRecord) => boolean;
  queryLocalFavorites: () => Promise<void>;
}

// Each drawing of the tab holds the main thread for tens of milliseconds, in which no answer is
// taken and no next query sent: answers that come in within this time are drawn in one.
export const ANSWER_BATCH_MS = 250;

export function useLocalFavorites(favorites: readonly string[]): LocalFavorites {
  const [results, setResults] = useState<ReadonlyMap<string, ServerRecord>>(new Map());
  const [pending, setPending] = useState<ReadonlyMap<string, number>>(new Map());
  const [passes, setPasses] = useState(0);
  const mounted = useRef(true);
  // The pass that made the rows: answers of an earlier one, even those already waiting in a
  // batch, never overwrite the placeholders of a later one.
  const latestPass = useRef(0);
  const latestFavorites = useRef(favorites);
  latestFavorites.current = favorites;

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const parsedFavorites = useMemo(() => parseFavorites(favorites), [favorites]);
  const rows = useMemo(
    () => parsedFavorites.map((f) => results.get(rowKey(f.ip, f.port)) ?? placeholderRow(f)),
    [parsedFavorites, results],
  );

  const queryLocalFavorites = useCallback(async () => {
    const parsed = parseFavorites(latestFavorites.current);
    const pass = ++latestPass.current;
    const isLatest = () => mounted.current && pass === latestPass.current;
    if (parsed.length === 0) {
      setResults(new Map());
      return;
    }
    const now = new Date();
    const countPending = (keys: string[], step: number) =>
      setPending((old) => {
        const next = new Map(old);
        for (const key of keys) {
          const value = (next.get(key) ?? 0) + step;
          if (value > 0) next.set(key, value);
          else next.delete(key);
        }
        return next;
      });
    const keys = parsed.map((f) => rowKey(f.ip, f.port));
    setPasses((n) => n + 1);
    setResults(new Map(parsed.map((f) => [rowKey(f.ip, f.port), placeholderRow(f, now)])));
    countPending(keys, 1);
    const unsettled = [...keys];
    // Answers come in faster than the tab can re-render; they are applied together.
    const answered: Array<[string, ServerRecord]> = [];
    const settled: string[] = [];
    let flushTimer: ReturnType<typeof setTimeout> | undefined;
    const flush = () => {
      flushTimer = undefined;
      if (!mounted.current) return;
      const batch = answered.splice(0);
      const done = settled.splice(0);
      if (batch.length > 0 && isLatest())
        setResults((old) => {
          const next = new Map(old);
          for (const [key, row] of batch) next.set(key, row);
          return next;
        });
      if (done.length > 0) countPending(done, -1);
    };
    const flushSoon = () => {
      flushTimer ??= setTimeout(flush, ANSWER_BATCH_MS);
    };
    try {
      await runLocalQueryPass(parsed, {
        query: queryServerA2s,
        onAnswer: (address, info) => {
          if (!isLatest()) return;
          answered.push([rowKey(address.ip, address.port), liveRow(info, address)]);
          flushSoon();
        },
        onSettled: (address) => {
          const key = rowKey(address.ip, address.port);
          unsettled.splice(unsettled.indexOf(key), 1);
          // With its answer, in one render: a row never looks settled before its answer shows.
          settled.push(key);
          flushSoon();
        },
      });
    } catch (error) {
      console.error('[HomePage] Failed to fetch favorite servers via A2S:', error);
    } finally {
      clearTimeout(flushTimer);
      flush();
      if (mounted.current) {
        countPending(unsettled, -1);
        setPasses((n) => n - 1);
      }
    }
  }, []);

  const isPending = useCallback((row: ServerRecord) => (pending.get(rowKey(row.ip, row.port)) ?? 0) > 0, [pending]);

  return { rows, loading: passes > 0, isPending, queryLocalFavorites };
}
