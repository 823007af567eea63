// The forum tab: opens the forum in the program's forum window, logged in with the forum account.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { useUserStore } from '../accounts';
import { useI18n } from '../core/i18n/i18n-provider';
import { cn } from '../core/ui/cn';
import { useTabBackdrop } from '../core/ui/tab-backdrop';
import { invokeCommand } from '../shell/commands';
import { isShellAvailable } from '../shell/core';
import { fillUsername } from './fill-username';
import { FORUM_URL } from './forum-address';
import {
  ChatIcon,
  CheckIcon,
  ExternalLinkIcon,
  RetryIcon,
  ShieldIcon,
  Spinner,
  TabsIcon,
  UserIcon,
  WarningIcon,
} from './forum-icons';
import { openForumElsewhere } from './open-forum-elsewhere';
import { Button } from '../core/ui/button';

export type ForumPageState = 'loading' | 'waiting-login' | 'opened' | 'error';

// A native rejection is its error text; anything else carries a message or is turned into text.
function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return typeof failure === 'string' ? failure : String(failure);
}

// Texts of a script module that could not be loaded: the page runs outside the desktop program.
const MISSING_SHELL_WORDS = ['module', 'import', 'Cannot find'];

// Larger than the usual buttons: the page's one choice sits alone in its card.
const bigButton = 'h-11 rounded-xl px-5 font-semibold';
const primaryButton = cn(bigButton, 'bg-gradient-to-r from-purple-600 to-blue-600 shadow-md hover:brightness-110');

export function ForumPage() {
  const { t, language } = useI18n();
  const { user, isLoggedIn, openLoginModal } = useUserStore();
  const [forumPageState, setForumPageState] = useState<ForumPageState>('loading');
  const [errorText, setErrorText] = useState('');
  const once = useRef(false);
  const latest = useRef({ user, t });
  latest.current = { user, t };

  const openForum = useCallback(async () => {
    setForumPageState('loading');
    setErrorText('');
    console.log('[Forum] Attempting to open forum...');
    console.log('[Forum] Using the desktop shell interface');
    const { user: account } = latest.current;
    console.log('[Forum] Opening forum with POST login for user:', account?.username);
    try {
      await invokeCommand('open_forum_with_login', { uid: String(account?.uid ?? ''), auth: account?.user_auth ?? '' });
      console.log('[Forum] Forum window opened successfully');
      setForumPageState('opened');
    } catch (failure) {
      console.error('[Forum] Failed to open forum window:', failure);
      const text = failureText(failure);
      const texts = latest.current.t;
      const noShell = !isShellAvailable() || MISSING_SHELL_WORDS.some((word) => text.includes(word));
      setErrorText(noShell ? texts.desktopNotDetected : `${texts.openForumFailedMsg}: ${text}`);
      setForumPageState('error');
    }
  }, []);

  useEffect(() => {
    if (once.current) return;
    once.current = true;
    if (isLoggedIn) {
      void openForum();
    } else {
      openLoginModal();
      setForumPageState('waiting-login');
    }
  }, [isLoggedIn, user, language, openForum, openLoginModal]);

  useEffect(() => {
    if (isLoggedIn && forumPageState === 'waiting-login') void openForum();
  }, [isLoggedIn, forumPageState, user, language, openForum]);

  const retryOpenForum = () => {
    if (!isLoggedIn) {
      openLoginModal();
      return;
    }
    once.current = false;
    void openForum();
  };

  const failed = forumPageState === 'error';
  // Painted under the whole window, the header and the scroll bar's gutter included.
  useTabBackdrop(
    failed
      ? 'bg-gradient-to-br from-red-50 via-rose-50 to-orange-50 dark:from-red-950/40 dark:via-gray-900 dark:to-rose-950/30'
      : 'bg-gradient-to-br from-purple-50 via-indigo-50 to-blue-50 dark:from-purple-950/40 dark:via-gray-900 dark:to-blue-950/40',
  );
  return (
    <section data-forum-state={forumPageState} className="flex flex-1 items-center justify-center px-4 py-12">
      <div className="w-full max-w-lg rounded-3xl bg-white/90 p-8 text-center shadow-xl ring-1 ring-black/5 backdrop-blur dark:bg-gray-800/90 dark:ring-white/10">
        {forumPageState === 'waiting-login' && (
          <>
            <Badge className="from-purple-500 to-blue-500">
              <UserIcon className="h-8 w-8" />
            </Badge>
            <h2 className="text-2xl font-bold text-gray-900 dark:text-white">{t.loginFirst}</h2>
            <p className="mt-2 text-sm text-gray-600 dark:text-gray-300">{t.loginForAutoLogin}</p>
            <Button onClick={openLoginModal} className={cn(primaryButton, 'mt-6')}>
              <UserIcon className="h-4 w-4" />
              {t.clickToLogin}
            </Button>
          </>
        )}

        {forumPageState === 'loading' && (
          <>
            <Badge className="from-purple-500 to-blue-500">
              <Spinner className="h-8 w-8" />
            </Badge>
            <h2 className="text-2xl font-bold text-gray-900 dark:text-white">{t.openingForum}</h2>
            <p className="mt-2 text-sm text-gray-600 dark:text-gray-300">{t.usingWebView2}</p>
          </>
        )}

        {failed && (
          <>
            <Badge className="from-red-500 to-orange-500">
              <WarningIcon className="h-8 w-8" />
            </Badge>
            <h2 className="text-2xl font-bold text-gray-900 dark:text-white">{t.openForumFailed}</h2>
            <p className="mt-2 text-sm text-gray-600 dark:text-gray-300">{t.cannotOpenWebView2}</p>
            {errorText !== '' && (
              <pre
                data-testid="forum-error"
                className="mt-4 overflow-x-auto rounded-xl bg-gray-100 px-4 py-3 text-left font-mono text-xs whitespace-pre-wrap text-red-700 dark:bg-gray-900/70 dark:text-red-300"
              >
                {errorText}
              </pre>
            )}
            <div className="mt-6 flex flex-wrap justify-center gap-3">
              <Button onClick={retryOpenForum} className={primaryButton}>
                <RetryIcon className="h-4 w-4" />
                重试
              </Button>
              <Button variant="secondary" onClick={() => void openForumElsewhere('[Forum]')} className={bigButton}>
                <ExternalLinkIcon className="h-4 w-4" />
                在系统浏览器中打开
              </Button>
            </div>
          </>
        )}

        {forumPageState === 'opened' && (
          <>
            <Badge className="from-purple-500 to-blue-500">
              <ChatIcon className="h-8 w-8" />
            </Badge>
            <h2 className="text-2xl font-bold text-gray-900 dark:text-white">{t.forumOpened}</h2>
            <p className="mt-2 inline-flex items-center gap-1.5 text-sm text-green-700 dark:text-green-400">
              <CheckIcon className="h-4 w-4" />
              {t.usingWebView2}
            </p>
            {isLoggedIn ? (
              <div className="mt-5 rounded-xl border border-green-200 bg-green-50 px-4 py-3 text-sm font-medium text-green-800 dark:border-green-500/30 dark:bg-green-500/10 dark:text-green-300">
                {fillUsername(t.loggedInAutoLogin, user?.username ?? '')}
              </div>
            ) : (
              <div className="mt-5 flex flex-col items-center gap-3 rounded-xl border border-amber-200 bg-amber-50 px-4 py-3 text-sm text-amber-800 dark:border-amber-500/30 dark:bg-amber-500/10 dark:text-amber-300">
                {t.notLoggedInGuest}
                <Button onClick={openLoginModal} className="h-9 gap-1.5 font-semibold shadow-none">
                  <UserIcon className="h-4 w-4" />
                  {t.clickToLogin}
                </Button>
              </div>
            )}
            <p className="mt-5 text-sm text-gray-600 dark:text-gray-300">{t.forumRunsInWindow}</p>
            <p className="mt-2 inline-flex items-center gap-1.5 text-sm text-purple-700 dark:text-purple-300">
              <TabsIcon className="h-4 w-4" />
              {t.forumMultiTabSupport}
            </p>
            <div className="mt-6 flex flex-wrap justify-center gap-3">
              <Button onClick={retryOpenForum} className={primaryButton}>
                <RetryIcon className="h-4 w-4" />
                {t.reopenForum}
              </Button>
              <Button variant="secondary" onClick={() => void openForumElsewhere('[Forum]')} className={bigButton}>
                <ExternalLinkIcon className="h-4 w-4" />
                {t.openInBrowser}
              </Button>
            </div>
            <p className="mt-6 flex items-center justify-center gap-1.5 text-xs text-gray-500 dark:text-gray-400">
              <ShieldIcon className="h-3.5 w-3.5 text-green-600 dark:text-green-400" />
              {`${t.secureConnection} · ${FORUM_URL}`}
            </p>
          </>
        )}
      </div>
    </section>
  );
}

function Badge({ className, children }: { className: string; children: ReactNode }) {
  return (
    <div
      className={cn(
        'mx-auto mb-5 flex h-16 w-16 items-center justify-center rounded-2xl bg-gradient-to-br text-white shadow-lg',
        className,
      )}
    >
      {children}
    </div>
  );
}
