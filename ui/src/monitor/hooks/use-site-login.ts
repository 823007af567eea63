// The monitor page's own sign-in to the site account, so the rule editor can offer cloud
// favourites. It listens for the sign-in window's token for the whole run, whichever page
// started the sign-in.
import { useCallback, useEffect, useRef, useState } from 'react';
import { readLoginToken } from '../../accounts';
import { apiGetAuthUser, loginUrlFor } from '../../core/api/auth-api';
import { clearApiToken, getApiToken, setApiToken } from '../../core/api/token-store';
import { pageNavigation } from '../../servers';
import { invokeCommand } from '../../shell/commands';
import { loadEvent, loadOpener } from '../../shell/services';

export const LOGIN_WAIT_TIMEOUT_MS = 300_000;
export const LOGIN_PROVIDERS = ['steam', 'vorn', 'google', 'discord'] as const;
export type LoginProvider = (typeof LOGIN_PROVIDERS)[number];

/**
 * The token of a sign-in event, or null; the event's text is never logged. A token becomes an
 * Authorization header, so one that could not be a header value is refused, as on the account page.
 */
export function tokenOf(payload: unknown): string | null {
  const reading = readLoginToken(payload);
  if (reading.kind !== 'token') return null;
  const { error } = JSON.parse(payload as string) as { error?: unknown };
  return error ? null : reading.token;
}

async function openElsewhere(url: string): Promise<void> {
  try {
    const opener = await loadOpener();
    await opener.openUrl(url);
  } catch {
    pageNavigation.assign(url);
  }
}

export function useSiteLogin() {
  const [signedIn, setSignedIn] = useState(() => Boolean(getApiToken()));
  const [loggingIn, setLoggingIn] = useState(false);
  const tokenReceived = useRef(false);

  useEffect(() => {
    const checked = getApiToken();
    if (!checked) {
      setSignedIn(false);
      return undefined;
    }
    let current = true;
    void apiGetAuthUser().then((answer) => {
      if (!current) return;
      if (answer?.logged_in === true) {
        setSignedIn(true);
      } else if (getApiToken() === checked) {
        // A sign-in that brought a new token while the check ran is not undone by it.
        clearApiToken();
        setSignedIn(false);
      }
    });
    return () => {
      current = false;
    };
  }, []);

  useEffect(() => {
    let current = true;
    let stop: (() => Promise<void>) | null = null;
    void (async () => {
      try {
        const events = await loadEvent();
        const unlisten = await events.listen<unknown>('login-token-ready', (event) => {
          tokenReceived.current = true;
          setLoggingIn(false);
          const token = tokenOf(event.payload);
          if (token === null) return;
          setApiToken(token);
          setSignedIn(true);
        });
        if (current) stop = unlisten;
        else void unlisten();
      } catch {
        // Outside the desktop program no sign-in window can send a token.
      }
    })();
    return () => {
      current = false;
      void stop?.();
    };
  }, []);

  const startSiteLogin = useCallback(async (provider: string) => {
    const url = loginUrlFor(provider);
    setLoggingIn(true);
    tokenReceived.current = false;
    try {
      await invokeCommand('open_steam_login', { loginUrl: url });
    } catch {
      setLoggingIn(false);
      await openElsewhere(url);
      return;
    }
    setTimeout(() => {
      if (!tokenReceived.current) setLoggingIn(false);
    }, LOGIN_WAIT_TIMEOUT_MS);
  }, []);

  return { signedIn, loggingIn, startSiteLogin };
}
