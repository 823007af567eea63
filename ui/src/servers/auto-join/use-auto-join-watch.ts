// The watch behind the auto-join dialog: checks the server at a fixed interval, live first and
// through the site when that gives nothing, and opens the join link once enough slots are free.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { apiRefreshServer } from '../../core/api/servers-api';
import type { Translations } from '../../core/i18n/en';
import { logError, logInfo, logWarn } from '../../core/log/operation-log';
import { isDesktopRuntime, queryServerA2s } from '../query-bridge';
import { errorText, openSteamLink } from '../steam/open-steam-link';
import { buildSteamJoinUrl } from '../steam/steam-join-url';
import type { AutoJoinTarget } from './auto-join-target';
import { refreshCounts } from './auto-join-target';

const TAG = 'AutoJoin';
export const CLOSE_AFTER_JOIN_MS = 2000;

export interface AutoJoinWatch {
  watching: boolean;
  status: string;
  countdown: number;
  fromLiveQuery: boolean;
  players: number;
  slots: number;
  start(minSlots: number, interval: number): void;
  stop(): void;
}

export function useAutoJoinWatch(target: AutoJoinTarget, t: Translations, onClose: () => void): AutoJoinWatch {
  const [watching, setWatching] = useState(false);
  const [status, setStatus] = useState('');
  const [countdown, setCountdown] = useState(7);
  const [fromLiveQuery, setFromLiveQuery] = useState(false);
  const [players, setPlayers] = useState(target.players);
  const [slots, setSlots] = useState(target.slots);

  // Each watch has its own number; an answer for an ended watch changes nothing.
  const watchRef = useRef(0);
  const joinedRef = useRef(false);
  const timers = useRef<{
    checks?: ReturnType<typeof setInterval>;
    tick?: ReturnType<typeof setInterval>;
    first?: ReturnType<typeof setTimeout>;
    close?: ReturnType<typeof setTimeout>;
  }>({});
  const latest = useRef({ target, t, onClose });
  useLayoutEffect(() => {
    latest.current = { target, t, onClose };
  });

  const cancelTimers = useCallback(() => {
    const { checks, tick, first, close } = timers.current;
    clearInterval(checks);
    clearInterval(tick);
    clearTimeout(first);
    clearTimeout(close);
    timers.current = {};
  }, []);

  const stop = useCallback(() => {
    watchRef.current += 1;
    cancelTimers();
    setWatching(false);
    setStatus('');
  }, [cancelTimers]);

  useEffect(
    () => () => {
      watchRef.current += 1;
      cancelTimers();
    },
    [cancelTimers],
  );

  const check = useCallback(
    async (watch: number, minSlots: number, interval: number) => {
      const current = () => watch === watchRef.current && !joinedRef.current;
      if (!current()) return;
      const { target: server, t: texts } = latest.current;
      const { host, port } = server;
      setStatus(texts.autoJoinChecking);
      try {
        let counts: { players: number; slots: number } | null = null;
        let live = false;
        if (isDesktopRuntime()) {
          const info = await queryServerA2s(host, port);
          if (info.success) {
            counts = { players: info.real_players, slots: info.max_players };
            live = true;
            logInfo(TAG, `A2S ${host}:${port} → ${counts.players}/${counts.slots}`);
            console.log('[AutoJoin] Using local A2S query:', counts.players, counts.slots);
          }
        }
        if (!counts) {
          counts = refreshCounts(await apiRefreshServer(`${host}:${port}`));
          if (counts) {
            logInfo(TAG, `API ${host}:${port} → ${counts.players}/${counts.slots}`);
            console.log('[AutoJoin] Using API query:', counts.players, counts.slots);
          }
        }
        if (!current()) return;
        if (!counts) {
          logWarn(TAG, `Query failed for ${host}:${port}`);
          setStatus(texts.autoJoinCheckFailed);
        } else {
          setFromLiveQuery(live);
          setPlayers(counts.players);
          setSlots(counts.slots);
          const free = counts.slots - counts.players;
          if (free >= minSlots) {
            const link = buildSteamJoinUrl(server.joinHost, server.port, server.gameId, server.game);
            if (link === null) {
              logError(TAG, `No join link for ${server.joinHost}:${server.port}: not a valid server address`);
              setStatus(texts.autoJoinCheckFailed);
            } else {
              // Set before anything awaits, so a check still running cannot join a second time.
              joinedRef.current = true;
              clearInterval(timers.current.checks);
              setStatus(`✅ ${texts.autoJoinDetected} ${free} ≥ ${minSlots}`);
              logInfo(TAG, `Joining ${server.name} → ${link}`);
              timers.current.close = setTimeout(() => {
                stop();
                latest.current.onClose();
              }, CLOSE_AFTER_JOIN_MS);
              void openSteamLink(link, TAG, 'location');
            }
          } else {
            setStatus(`${texts.autoJoinWaiting} (${counts.players}/${counts.slots})`);
          }
        }
      } catch (error) {
        if (!current()) return;
        logError(TAG, `Check failed: ${errorText(error)}`);
        console.error('Auto-join check failed:', error);
        setStatus(texts.autoJoinCheckFailed);
      }
      if (watch === watchRef.current) setCountdown(interval);
    },
    [stop],
  );

  const start = useCallback(
    (minSlots: number, interval: number) => {
      cancelTimers();
      const watch = ++watchRef.current;
      joinedRef.current = false;
      setWatching(true);
      setCountdown(interval);
      timers.current.first = setTimeout(() => void check(watch, minSlots, interval), 0);
      timers.current.checks = setInterval(() => void check(watch, minSlots, interval), interval * 1000);
      timers.current.tick = setInterval(() => setCountdown((c) => (c <= 1 ? interval : c - 1)), 1000);
    },
    [cancelTimers, check],
  );

  return { watching, status, countdown, fromLiveQuery, players, slots, start, stop };
}
