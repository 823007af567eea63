import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { cn } from '../../core/ui/cn';
import { useBackdropDismiss } from '../../core/ui/backdrop-dismiss';

export interface ModalFrameProps {
  /** A click on the darkened page beside the box; clicks inside never reach it. */
  onBackdropClick: () => void;
  labelledBy: string;
  children: ReactNode;
  /** Width and height limits of the box. */
  className?: string;
  /** Dialogs opened over another dialog lie above it on a darker backdrop. */
  level?: 'base' | 'nested';
}

/**
 * A dialog box over a darkened page, placed on the body so that a card's clipping or stacking
 * never cuts it. React still bubbles its events to the opener, where they are told apart by target.
 */
export function ModalFrame({ onBackdropClick, labelledBy, children, className, level = 'base' }: ModalFrameProps) {
  const backdrop = useBackdropDismiss(onBackdropClick);
  return createPortal(
    <div
      data-modal-backdrop={level}
      className={cn(
        'fixed inset-0 flex items-center justify-center p-4 backdrop-blur-sm',
        level === 'nested' ? 'z-[60] bg-black/60' : 'z-50 bg-black/50',
      )}
      {...backdrop}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        className={cn(
          'flex w-full flex-col overflow-hidden rounded-2xl bg-white shadow-2xl ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10',
          className,
        )}
      >
        {children}
      </div>
    </div>,
    document.body,
  );
}
