import { useId, type ReactNode } from 'react';
import { useBackdropDismiss } from './backdrop-dismiss';
import { cn } from './cn';

export interface DialogProps {
  open: boolean;
  title: ReactNode;
  children: ReactNode;
  /** Called for a click on the backdrop; leave it out where the backdrop must not close the dialog. */
  onBackdropClick?: () => void;
  /** Extra classes for the box, e.g. its width. */
  className?: string;
}

/** A centred modal box over a dimmed, blurred page. */
export function Dialog({ open, title, children, onBackdropClick, className }: DialogProps) {
  const titleId = useId();
  const backdrop = useBackdropDismiss(onBackdropClick);
  if (!open) return null;
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm" {...backdrop}>
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className={cn(
          'w-full max-w-md overflow-hidden rounded-2xl bg-white shadow-2xl ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10',
          className,
        )}
      >
        <h2 id={titleId} className="px-5 pt-5 text-lg font-semibold text-gray-900 dark:text-white">
          {title}
        </h2>
        <div className="px-5 pt-3 pb-5">{children}</div>
      </div>
    </div>
  );
}
