// The check-in tab: posts the forum's daily check-in for the signed-in forum account.
import { useState } from 'react';
import { useUserStore } from '../accounts';
import { useI18n } from '../core/i18n/i18n-provider';
import { cn } from '../core/ui/cn';
import { useTabBackdrop } from '../core/ui/tab-backdrop';
import { invokeCommand } from '../shell/commands';
import { checkInError, postCheckIn, type CheckInResult } from './check-in';
import { fillUsername } from './fill-username';
import {
  CalendarIcon,
  CheckCircleIcon,
  CheckIcon,
  ExternalLinkIcon,
  InfoIcon,
  Spinner,
  UserIcon,
  WarningIcon,
} from './forum-icons';
import { openForumElsewhere } from './open-forum-elsewhere';

// Painted under the whole window, the header and the scroll bar's gutter included.
const BACKDROP =
  'bg-gradient-to-br from-gray-50 via-gray-100 to-gray-200 dark:from-gray-900 dark:via-gray-900 dark:to-gray-800';

export function CheckInPage() {
  const { t } = useI18n();
  useTabBackdrop(BACKDROP);
  const { user, isLoggedIn, openLoginModal } = useUserStore();
  const [checking, setChecking] = useState(false);
  const [result, setResult] = useState<CheckInResult | null>(null);
  const [error, setError] = useState<string | null>(null);
  const signedIn = isLoggedIn && user !== null;

  const submitCheckIn = async () => {
    if (!signedIn) {
      openLoginModal();
      return;
    }
    setChecking(true);
    setError(null);
    setResult(null);
    try {
      setResult(await postCheckIn(user.uid, user.user_auth));
    } catch (failure) {
      setError(checkInError(failure));
    } finally {
      setChecking(false);
    }
  };

  const openForumFromCheckIn = async () => {
    try {
      await invokeCommand('open_forum_window', {});
      console.log('[CheckIn] Forum opened in WebView2 window');
    } catch (failure) {
      console.error('[CheckIn] Failed to open the forum window:', failure);
      await openForumElsewhere('[CheckIn]');
    }
  };

  const succeeded = result?.status === 1;
  return (
    <section className="flex flex-1 items-center justify-center px-4 py-12">
      <div className="w-full max-w-md overflow-hidden rounded-3xl bg-white shadow-xl ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10">
        <div className="bg-gradient-to-r from-blue-500 via-purple-500 to-pink-500 px-6 py-7 text-center text-white">
          <span className="mx-auto mb-3 flex h-14 w-14 items-center justify-center rounded-2xl bg-white/20">
            <CalendarIcon className="h-8 w-8" />
          </span>
          <h2 className="text-2xl font-bold">{t.dailyCheckIn}</h2>
          <p className="mt-1 text-sm text-white/85">{t.checkInDesc}</p>
        </div>

        <div className="flex flex-col gap-4 px-6 py-6">
          {result && (
            <div
              data-testid="checkin-result"
              data-status={succeeded ? 'success' : 'notice'}
              className={cn(
                'flex items-start gap-3 rounded-xl border px-4 py-3 text-sm font-medium',
                succeeded
                  ? 'border-green-200 bg-green-50 text-green-800 dark:border-green-500/30 dark:bg-green-500/10 dark:text-green-300'
                  : 'border-amber-200 bg-amber-50 text-amber-800 dark:border-amber-500/30 dark:bg-amber-500/10 dark:text-amber-300',
              )}
            >
              {succeeded ? <CheckCircleIcon /> : <WarningIcon />}
              <span className="min-w-0 break-words">{result.message}</span>
            </div>
          )}

          {error && (
            <div
              role="alert"
              className="rounded-xl border border-red-200 bg-red-50 px-4 py-3 text-sm break-words text-red-700 dark:border-red-500/40 dark:bg-red-500/10 dark:text-red-300"
            >
              {error}
            </div>
          )}

          {signedIn && (
            <div className="flex items-center gap-2 rounded-xl border border-green-200 bg-green-50 px-4 py-3 text-sm font-medium text-green-800 dark:border-green-500/30 dark:bg-green-500/10 dark:text-green-300">
              <UserIcon className="h-4 w-4" />
              <span className="min-w-0 truncate">{fillUsername(t.loggedInAs, user.username)}</span>
            </div>
          )}

          <button
            type="button"
            disabled={checking}
            onClick={() => void submitCheckIn()}
            className="flex h-12 w-full items-center justify-center gap-2 rounded-xl bg-gradient-to-r from-blue-600 via-purple-600 to-pink-600 text-base font-semibold text-white shadow-md hover:brightness-110 disabled:cursor-not-allowed disabled:opacity-60"
          >
            {checking ? (
              <>
                <Spinner />
                {t.checkingIn}
              </>
            ) : signedIn ? (
              <>
                <CheckIcon />
                {t.checkInNow}
              </>
            ) : (
              <>
                <UserIcon />
                {t.pleaseLoginFirst}
              </>
            )}
          </button>

          <div className="text-center">
            {signedIn ? (
              <button
                type="button"
                onClick={() => void openForumFromCheckIn()}
                className="inline-flex items-center gap-1.5 text-sm font-medium text-purple-600 hover:text-purple-700 hover:underline dark:text-purple-400 dark:hover:text-purple-300"
              >
                <ExternalLinkIcon className="h-4 w-4" />
                {t.goToForum}
              </button>
            ) : (
              <button
                type="button"
                onClick={openLoginModal}
                className="inline-flex h-9 items-center gap-1.5 rounded-lg border border-blue-200 px-4 text-sm font-semibold text-blue-700 hover:bg-blue-50 dark:border-blue-500/40 dark:text-blue-300 dark:hover:bg-blue-500/10"
              >
                <UserIcon className="h-4 w-4" />
                {t.clickToLogin}
              </button>
            )}
          </div>
        </div>

        <p className="flex items-center justify-center gap-1.5 border-t border-gray-100 px-6 py-3 text-xs text-gray-500 dark:border-gray-700 dark:text-gray-400">
          <InfoIcon className="h-4 w-4" />
          {signedIn ? t.usingSteamID64 : t.loginForCheckIn}
        </p>
      </div>
    </section>
  );
}
