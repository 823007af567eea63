// The site account of the cloud favourites page: the check at mount, the sign-in through the
// native sign-in window and its `login-token-ready` event, and the two ways of signing out.
import { useCallback, useEffect, useRef, useState } from 'react';
import { apiGetAuthUser, apiLogout } from '../core/api/auth-api';
import { apiGetAllFavorites, type FavoritesPage } from '../core/api/favorites-api';
import { clearApiToken, getApiToken, setApiToken } from '../core/api/token-store';
import { invokeCommand } from '../shell/commands';
import type { ShellEvent } from '../shell/core-events';
import { loadEvent, loadOpener } from '../shell/services';
import { loginUrlFor } from '../core/api/auth-api';
import { readLoginToken } from './login-token';
import { clearAuthStatus, loadAuthStatus, LOGGED_OUT, saveAuthStatus, type SiteAuthStatus } from './site-auth-status';

export const LOGIN_WAIT_TIMEOUT_MS = 300_000;
export const LOGIN_TOKEN_EVENT = 'login-token-ready';

export interface SiteAccountCallbacks {
  /** The favourites loaded right after a sign-in. */
  onFavorites: (answer: FavoritesPage) => void;
  /** The user signed out: the list is no longer the user's. */
  onSignedOut: () => void;
}

export interface SiteAccount {
  status: SiteAuthStatus;
  loggedIn: boolean;
  loggingIn: boolean;
  startSiteLogin: (provider: string) => Promise<void>;
  handleLoginToken: (event: ShellEvent<unknown>) => Promise<void>;
  siteLogout: () => Promise<void>;
  localLogout: () => void;
  /**
   * The signed-in session as it stands now, ahead of the next render: null while signed out.
   * It changes at every sign-out and sign-in, so an answer to an older session can be told apart.
   */
  currentSession: () => number | null;
  /**
   * Aborted when the session ends or the page goes: a load for it then sends nothing more, where its
   * retries would carry whatever token is stored by then.
   */
  sessionSignal: () => AbortSignal;
}

async function openLoginElsewhere(url: string): Promise<void> {
  try {
    const opener = await loadOpener();
    await opener.openUrl(url);
  } catch (error) {
    console.error('[Favorites] Shell open also failed:', error);
    window.location.href = url;
  }
}

export function useSiteAccount(callbacks: SiteAccountCallbacks): SiteAccount {
  const [status, setStatus] = useState<SiteAuthStatus>(() => loadAuthStatus() ?? LOGGED_OUT);
  const [loggingIn, setLoggingIn] = useState(false);
  const tokenReceived = useRef(false);
  const latest = useRef(callbacks);
  latest.current = callbacks;
  const current = useRef(status);
  const session = useRef(0);
  const sessionEnd = useRef<AbortController | null>(null);

  const endSession = useCallback(() => {
    sessionEnd.current?.abort();
    sessionEnd.current = null;
  }, []);
  const sessionSignal = useCallback(() => (sessionEnd.current ??= new AbortController()).signal, []);
  useEffect(() => endSession, [endSession]);

  // `newSession`: a sign-out or a sign-in, after which earlier answers belong to someone else.
  const changeStatus = useCallback(
    (next: SiteAuthStatus, newSession: boolean) => {
      if (newSession) {
        session.current += 1;
        endSession();
      }
      current.current = next;
      setStatus(next);
    },
    [endSession],
  );

  const currentSession = useCallback(() => (current.current.logged_in === true ? session.current : null), []);

  const localLogout = useCallback(() => {
    clearApiToken();
    clearAuthStatus();
    changeStatus(LOGGED_OUT, true);
  }, [changeStatus]);

  useEffect(() => {
    const checked = getApiToken();
    if (!checked) {
      // Before the page's own first load runs: a cached status without a token requests nothing.
      changeStatus(LOGGED_OUT, true);
      return;
    }
    void apiGetAuthUser().then((answer) => {
      if (answer?.logged_in === true) {
        changeStatus(answer, false);
        saveAuthStatus(answer);
      } else if (getApiToken() === checked) {
        // A sign-in that brought a new token while the check ran is not undone by it.
        localLogout();
      }
    });
  }, [changeStatus, localLogout]);

  const handleLoginToken = useCallback(
    async (event: ShellEvent<unknown>) => {
      console.log('[Favorites] Token received from login WebView');
      tokenReceived.current = true;
      setLoggingIn(false);
      const reading = readLoginToken(event?.payload);
      if (reading.kind === 'unreadable') {
        console.error('[Favorites] Failed to parse token data:', reading.errorKind);
        return;
      }
      if (reading.kind === 'unusable-token')
        console.error('[Favorites] The sign-in brought a token that is no header value');
      if (reading.kind !== 'token') return;
      console.log('[Favorites] API token stored successfully');
      setApiToken(reading.token);
      const signedIn: SiteAuthStatus = { logged_in: true, user: { ...reading.user } };
      changeStatus(signedIn, true);
      saveAuthStatus(signedIn);
      const mine = session.current;
      const signal = sessionSignal();
      try {
        const answer = await apiGetAllFavorites(100, signal);
        if (Array.isArray(answer?.favorites) && currentSession() === mine) latest.current.onFavorites(answer);
      } catch (error) {
        if (signal.aborted) return;
        console.error('[Favorites] Failed to load favorites after login:', error);
      }
    },
    [changeStatus, currentSession, sessionSignal],
  );

  useEffect(() => {
    let stop: (() => Promise<void>) | undefined;
    let live = true;
    (async () => {
      try {
        const events = await loadEvent();
        const unlisten = await events.listen<unknown>(LOGIN_TOKEN_EVENT, (event) => void handleLoginToken(event));
        if (live) stop = unlisten;
        else void unlisten();
      } catch (error) {
        console.warn('[Favorites] Failed to set up the shell event listener:', error);
      }
    })();
    return () => {
      live = false;
      void stop?.();
    };
  }, [handleLoginToken]);

  const startSiteLogin = useCallback(async (provider: string) => {
    const url = loginUrlFor(provider);
    console.log(`[Favorites] Opening ${provider} login:`, url);
    setLoggingIn(true);
    tokenReceived.current = false;
    try {
      await invokeCommand('open_steam_login', { loginUrl: url });
    } catch (error) {
      console.error('[Favorites] Failed to open login window:', error);
      setLoggingIn(false);
      await openLoginElsewhere(url);
      return;
    }
    console.log(`[Favorites] ${provider} login window opened`);
    setTimeout(() => {
      if (!tokenReceived.current) setLoggingIn(false);
    }, LOGIN_WAIT_TIMEOUT_MS);
  }, []);

  const siteLogout = useCallback(async () => {
    await apiLogout();
    changeStatus(LOGGED_OUT, true);
    latest.current.onSignedOut();
    clearAuthStatus();
  }, [changeStatus]);

  return {
    status,
    loggedIn: status.logged_in === true,
    loggingIn,
    startSiteLogin,
    handleLoginToken,
    siteLogout,
    localLogout,
    currentSession,
    sessionSignal,
  };
}
