// The page's one modal dialog: a box over a darkened page, placed on the body so that a card's
// clipping or stacking never cuts it.
import { cva, type VariantProps } from 'class-variance-authority';
import { createContext, useContext, useEffect, useEffectEvent, useRef, type MouseEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { cn } from './cn';
import { drawings, lineIcons } from './icons';

const backdropVariants = cva('fixed inset-0 flex items-center justify-center p-4', {
  variants: {
    layer: {
      // A dialog over the page.
      page: 'z-50 bg-black/50',
      // A dialog opened over another one.
      nested: 'z-[60] bg-black/60',
      // The update notice, over whatever the user had open.
      notice: 'z-[70] bg-black/60',
      // A question asked from a server card.
      prompt: 'z-[9500] bg-black/40',
      // The auto-join watch, over the detail view it may come from.
      watch: 'z-[9999] bg-black/50',
      // The Steam client switch from the header.
      top: 'z-[10001] bg-black/50',
    },
    // Only a few dialogs blur the page behind them; a blur is a costly layer for the compositor,
    // so the others only darken.
    backdrop: {
      dim: '',
      blur: 'backdrop-blur-sm',
    },
  },
  defaultVariants: { layer: 'page', backdrop: 'dim' },
});

const boxVariants = cva('w-full shadow-2xl outline-none', {
  variants: {
    width: {
      sm: 'max-w-sm',
      md: 'max-w-md',
      narrow: 'max-w-[400px]',
      lg: 'max-w-lg',
      wide: 'flex max-h-[90vh] max-w-2xl flex-col',
    },
    surface: {
      // No clip of its own: a scrolling body inside a rounded clip makes the compositor draw it
      // through a rounded-clip path, whose first use costs a compile; the head and foot round
      // their own corners instead.
      themed: 'rounded-2xl bg-white ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10',
      // Light in both modes, like the header it comes from.
      light: 'rounded-xl bg-white text-gray-800',
    },
  },
  defaultVariants: { width: 'md', surface: 'themed' },
});

// Open dialogs. The top one, which alone hears Escape, is the most deeply nested, and of equals
// the one opened last: a child's effects run before its parent's, so the order of opening alone
// would put a dialog beneath the one it was opened over.
interface OpenDialog {
  depth: number;
  order: number;
}
const openDialogs: OpenDialog[] = [];
let openings = 0;
const NestingDepth = createContext(0);

function isTop(dialog: OpenDialog): boolean {
  return openDialogs.every(
    (other) =>
      other === dialog || other.depth < dialog.depth || (other.depth === dialog.depth && other.order < dialog.order),
  );
}

export interface DialogProps extends VariantProps<typeof backdropVariants>, VariantProps<typeof boxVariants> {
  /** The id of the element that names the dialog, usually the title in its header. */
  labelledBy: string;
  children: ReactNode;
  /** A click on the darkened page beside the box, from a press that began there too. */
  onBackdropClick?: () => void;
  /** Escape while this dialog is the top one. */
  onEscape?: () => void;
  /** Keeps clicks inside from reaching the opener (a card that opens its details on a click). */
  isolateClicks?: boolean;
  /** Extra classes for the box. */
  className?: string;
  backdropTestId?: string;
}

export function Dialog({
  labelledBy,
  children,
  onBackdropClick,
  onEscape,
  isolateClicks = false,
  className,
  backdropTestId,
  layer,
  backdrop,
  width,
  surface,
}: DialogProps) {
  const depth = useContext(NestingDepth) + 1;
  const box = useRef<HTMLDivElement>(null);
  // A press that began inside the box and was let go outside makes the browser aim the click at
  // the backdrop; such a click must not close.
  const pressedOnBackdrop = useRef(true);
  const escape = useEffectEvent(() => onEscape?.());

  useEffect(() => {
    openings += 1;
    const self: OpenDialog = { depth, order: openings };
    openDialogs.push(self);
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && isTop(self)) escape();
    };
    window.addEventListener('keydown', onKey);
    // Focus moves into the dialog, unless a field or button in it took it already.
    if (box.current && !box.current.contains(document.activeElement)) box.current.focus();
    return () => {
      window.removeEventListener('keydown', onKey);
      openDialogs.splice(openDialogs.indexOf(self), 1);
    };
  }, [depth]);

  const onMouseDown = (e: MouseEvent<HTMLElement>) => {
    pressedOnBackdrop.current = e.target === e.currentTarget;
  };
  const onClick = (e: MouseEvent<HTMLElement>) => {
    if (isolateClicks) e.stopPropagation();
    const fromBackdrop = pressedOnBackdrop.current;
    pressedOnBackdrop.current = true;
    if (e.target === e.currentTarget && fromBackdrop) onBackdropClick?.();
  };

  return createPortal(
    <div
      data-testid={backdropTestId}
      data-modal-backdrop={layer ?? 'page'}
      className={backdropVariants({ layer, backdrop })}
      onMouseDown={onMouseDown}
      onClick={onClick}
    >
      <div
        ref={box}
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        tabIndex={-1}
        className={cn(boxVariants({ width, surface }), className)}
      >
        <NestingDepth.Provider value={depth}>{children}</NestingDepth.Provider>
      </div>
    </div>,
    document.body,
  );
}

const headerVariants = cva('flex gap-3 rounded-t-2xl px-5 py-4', {
  variants: {
    tone: {
      blue: 'bg-linear-to-r from-blue-600 to-indigo-600 text-white',
      purple: 'bg-linear-to-r from-blue-600 to-purple-600 text-white',
      cyan: 'bg-linear-to-r from-cyan-500 to-blue-600 text-white',
      green: 'bg-linear-to-r from-green-500 to-emerald-600 text-white',
      emerald: 'bg-linear-to-r from-emerald-500 to-green-600 text-white',
      teal: 'bg-linear-to-r from-green-500 to-teal-500 text-white',
      red: 'bg-linear-to-r from-red-500 to-orange-500 text-white',
      plain: 'border-b border-gray-200 text-gray-900 dark:border-gray-700 dark:text-white',
    },
    align: { center: 'items-center', start: 'items-start' },
  },
  defaultVariants: { tone: 'blue', align: 'center' },
});

const CloseIcon = lineIcons('h-5 w-5')(drawings.close);

export interface DialogHeaderProps extends VariantProps<typeof headerVariants> {
  /** The id the dialog is labelled by. */
  titleId: string;
  title: ReactNode;
  subtitle?: ReactNode;
  /** Shown in a round badge before the title. */
  icon?: ReactNode;
  /** Beside the title, such as a remove button. */
  titleExtra?: ReactNode;
  /** The cross button at the end; left out without a handler. */
  onClose?: () => void;
  closeLabel?: string;
}

/** A dialog's head: title and subtitle on a coloured band, with an optional icon and cross. */
export function DialogHeader({
  titleId,
  title,
  subtitle,
  icon,
  titleExtra,
  onClose,
  closeLabel,
  tone,
  align,
}: DialogHeaderProps) {
  const plain = tone === 'plain';
  return (
    <div className={headerVariants({ tone, align })}>
      {icon && (
        <span
          className={cn(
            'flex h-10 w-10 shrink-0 items-center justify-center rounded-xl',
            plain ? 'bg-blue-100 text-blue-700 dark:bg-blue-500/20 dark:text-blue-300' : 'bg-white/20',
          )}
        >
          {icon}
        </span>
      )}
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2">
          <h2 id={titleId} className="truncate text-lg font-semibold">
            {title}
          </h2>
          {titleExtra}
        </div>
        {/* A description wraps; a caller that wants one line passes its own truncated text. */}
        {subtitle && (
          <p className={cn('mt-0.5 text-sm [overflow-wrap:anywhere]', plain ? 'text-gray-500' : 'text-white/85')}>
            {subtitle}
          </p>
        )}
      </div>
      {onClose && (
        <button
          type="button"
          aria-label={closeLabel}
          title={closeLabel}
          onClick={onClose}
          className={cn(
            'shrink-0 rounded-lg p-1.5',
            plain
              ? 'text-gray-500 hover:bg-gray-100 hover:text-gray-800 dark:text-gray-400 dark:hover:bg-gray-700 dark:hover:text-white'
              : 'text-white/85 hover:bg-white/20 hover:text-white',
          )}
        >
          <CloseIcon />
        </button>
      )}
    </div>
  );
}

/** The row of buttons at a dialog's foot. */
export function DialogFooter({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <div
      className={cn(
        'flex justify-end gap-2 rounded-b-2xl border-t border-gray-100 bg-gray-50/60 px-5 py-3 dark:border-gray-700 dark:bg-gray-900/30',
        className,
      )}
    >
      {children}
    </div>
  );
}
