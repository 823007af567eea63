// The forum login dialog. It stays mounted for the whole run, so what was typed survives closing.
import { useId, useState, type FormEvent } from 'react';
import { cn } from '../core/ui/cn';
import { Dialog, DialogHeader } from '../core/ui/dialog';
import {
  ExternalLinkIcon,
  KeyIcon,
  ShieldCheckIcon,
  ShieldIcon,
  Spinner,
  UserCircleIcon,
  UserIcon,
} from './account-icons';
import { SECURE_CODE_PAGE_URL } from './forum-address';
import { loginTexts as L } from './login-texts';
import { openExternally } from './open-link';
import { useUserStore } from './user-store';

const fieldClass =
  'h-11 w-full rounded-xl border border-gray-300 bg-white pr-3 pl-10 text-sm text-gray-900 placeholder:text-gray-400 focus:border-blue-500 focus:ring-2 focus:ring-blue-500/30 focus:outline-none dark:border-gray-600 dark:bg-gray-900/60 dark:text-gray-100 dark:placeholder:text-gray-500';

export function LoginModal() {
  const { showLoginModal, closeLoginModal, login, isLoading, error, rememberMe, setRememberMe } = useUserStore();
  const [steamId, setSteamId] = useState('');
  const [code, setCode] = useState('');
  const titleId = useId();
  const steamIdField = useId();
  const codeField = useId();
  const rememberField = useId();

  if (!showLoginModal) return null;

  const id = steamId.trim();
  const secret = code.trim();
  const blocked = isLoading || id === '' || secret === '';

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (id === '' || secret === '') return;
    await login(id, secret, rememberMe);
  };

  return (
    // Neither the backdrop nor Escape closes it: only its cross does.
    <Dialog backdrop="blur" width="md" labelledBy={titleId}>
      <DialogHeader
        tone="blue"
        titleId={titleId}
        title={L.title}
        subtitle={L.subtitle}
        icon={<UserIcon className="h-6 w-6" />}
        onClose={closeLoginModal}
        closeLabel={L.close}
      />

      <form onSubmit={submit} className="flex flex-col gap-4 px-6 py-5">
        <div className="flex flex-col gap-1.5">
          <label htmlFor={steamIdField} className="text-sm font-medium text-gray-700 dark:text-gray-200">
            {L.steamIdLabel}
          </label>
          <div className="relative">
            <UserCircleIcon className="pointer-events-none absolute top-1/2 left-3.5 h-5 w-5 -translate-y-1/2 text-gray-400" />
            <input
              id={steamIdField}
              type="text"
              required
              autoComplete="username"
              value={steamId}
              onChange={(e) => setSteamId(e.target.value)}
              placeholder={L.steamIdPlaceholder}
              className={fieldClass}
            />
          </div>
        </div>

        <div className="flex flex-col gap-1.5">
          <label htmlFor={codeField} className="text-sm font-medium text-gray-700 dark:text-gray-200">
            {L.codeLabel}
          </label>
          <div className="relative">
            <KeyIcon className="pointer-events-none absolute top-1/2 left-3.5 h-5 w-5 -translate-y-1/2 text-gray-400" />
            <input
              id={codeField}
              type="password"
              required
              autoComplete="current-password"
              value={code}
              onChange={(e) => setCode(e.target.value)}
              placeholder={L.codePlaceholder}
              className={fieldClass}
            />
          </div>
        </div>

        <div className="flex items-start gap-3 rounded-xl border border-blue-100 bg-blue-50 px-4 py-3 dark:border-blue-500/30 dark:bg-blue-500/10">
          <input
            id={rememberField}
            type="checkbox"
            checked={rememberMe}
            onChange={(e) => setRememberMe(e.target.checked)}
            className="mt-0.5 h-4 w-4 rounded border-gray-300 accent-blue-600"
          />
          <label htmlFor={rememberField} className="flex flex-1 flex-col gap-0.5">
            <span className="flex items-center gap-1.5 text-sm font-medium text-gray-800 dark:text-gray-100">
              <ShieldIcon className="h-4 w-4 text-blue-600 dark:text-blue-400" />
              {L.remember}
            </span>
            <span className="text-xs text-gray-500 dark:text-gray-400">{L.rememberNote}</span>
          </label>
        </div>

        <button
          type="button"
          onClick={() => void openExternally(SECURE_CODE_PAGE_URL)}
          className="inline-flex items-center gap-1.5 text-sm font-medium text-blue-600 hover:text-blue-700 hover:underline dark:text-blue-400 dark:hover:text-blue-300"
        >
          <ExternalLinkIcon className="h-4 w-4" />
          {L.getCode}
        </button>

        {error && (
          <div
            role="alert"
            className="rounded-xl border border-red-200 bg-red-50 px-4 py-3 text-sm break-words text-red-700 dark:border-red-500/40 dark:bg-red-500/10 dark:text-red-300"
          >
            {error}
          </div>
        )}

        <button
          type="submit"
          disabled={blocked}
          className={cn(
            'flex h-11 w-full items-center justify-center gap-2 rounded-xl text-sm font-semibold text-white shadow-sm',
            blocked
              ? 'cursor-not-allowed bg-gray-400 dark:bg-gray-600'
              : 'bg-gradient-to-r from-blue-600 to-indigo-600 hover:brightness-110',
          )}
        >
          {isLoading ? (
            <>
              <Spinner />
              {L.submitting}
            </>
          ) : (
            L.submit
          )}
        </button>

        <p className="flex items-center justify-center gap-1.5 text-xs text-gray-500 dark:text-gray-400">
          <ShieldCheckIcon className="h-4 w-4 text-green-600 dark:text-green-400" />
          {L.footer}
        </p>
      </form>
    </Dialog>
  );
}
