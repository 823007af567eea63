import { useCallback, useEffect, useRef, useState } from 'react';
import { useI18n } from '../i18n/i18n-provider';
import type { Toast } from './toast-queue';

export const TOAST_FADE_MS = 300;

const TYPE_STYLES: Record<string, { band: string; icon: string }> = {
  success: { band: 'bg-emerald-500', icon: '✅' },
  warning: { band: 'bg-amber-500', icon: '⚠️' },
  error: { band: 'bg-red-500', icon: '❌' },
  info: { band: 'bg-blue-500', icon: '🎮' },
};

export interface ToastItemProps {
  toast: Toast;
  onDismiss: (id: string) => void;
}

const titleClass = 'min-w-0 flex-1 text-sm font-semibold text-white';

/** One line; a tail the title ends with keeps its whole width and the text before it is cut. */
function ToastTitle({ title, tail }: { title: string; tail?: string }) {
  if (!tail || !title.endsWith(tail) || tail === title) return <p className={`${titleClass} truncate`}>{title}</p>;
  return (
    <p className={`${titleClass} flex`} title={title}>
      <span className="min-w-0 truncate">{title.slice(0, -tail.length)}</span>
      <span data-testid="toast-title-tail" className="max-w-full shrink-0 truncate">
        {tail}
      </span>
    </p>
  );
}

export function ToastItem({ toast, onDismiss }: ToastItemProps) {
  const { t } = useI18n();
  const [leaving, setLeaving] = useState(false);
  const removeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  // The latest callback, so a parent re-render never restarts this toast's timers.
  const dismissRef = useRef(onDismiss);
  dismissRef.current = onDismiss;

  const leave = useCallback(() => {
    if (removeTimer.current !== undefined) return;
    setLeaving(true);
    removeTimer.current = setTimeout(() => dismissRef.current(toast.id), TOAST_FADE_MS);
  }, [toast.id]);

  useEffect(() => {
    const fadeTimer = toast.duration > 0 ? setTimeout(leave, toast.duration) : undefined;
    return () => {
      clearTimeout(fadeTimer);
      clearTimeout(removeTimer.current);
      removeTimer.current = undefined;
    };
  }, [toast.duration, leave]);

  const style = TYPE_STYLES[toast.type] ?? TYPE_STYLES.info;

  return (
    <div
      role="status"
      className={`pointer-events-auto max-w-sm min-w-80 overflow-hidden rounded-xl shadow-xl ring-1 ring-black/5 transition-all duration-300 ease-out dark:ring-white/10 ${
        leaving ? 'translate-x-4 opacity-0' : 'translate-x-0 opacity-100'
      }`}
    >
      <div className={`flex items-center gap-2 px-3 py-2 ${style.band}`}>
        <span aria-hidden="true" className="text-base leading-none">
          {style.icon}
        </span>
        <ToastTitle title={toast.title} tail={toast.titleTail} />
        <button
          type="button"
          onClick={leave}
          aria-label={t.cancel}
          title={t.cancel}
          className="flex h-6 w-6 shrink-0 items-center justify-center rounded-md text-white/80 hover:bg-white/20 hover:text-white"
        >
          ✕
        </button>
      </div>
      {toast.body && (
        <div className="bg-white px-3 py-2.5 text-sm leading-relaxed whitespace-pre-line text-gray-700 [overflow-wrap:anywhere] dark:bg-gray-800 dark:text-gray-200">
          {toast.body}
        </div>
      )}
    </div>
  );
}
