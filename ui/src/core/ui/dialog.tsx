// The page's one modal dialog: a box over a darkened page, placed on the body so that a card's
// clipping or stacking never cuts it.
import { cva, type VariantProps } from 'class-variance-authority';
import { createFocusTrap, type FocusTrap } from 'focus-trap';
import {
  createContext,
  useContext,
  useEffect,
  useEffectEvent,
  useRef,
  useState,
  type MouseEvent,
  type ReactNode,
} from 'react';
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

// Open dialogs. The top one, which alone hears Escape and holds the focus, is the most deeply
// nested, and of equals the one opened last: a child's effects run before its parent's, so the
// order of opening alone would put a dialog beneath the one it was opened over.
interface OpenDialog {
  depth: number;
  order: number;
  backdrop: HTMLElement;
  trap: FocusTrap;
  /** What had the focus as the dialog opened: it gets the focus back when the dialog closes. */
  opener: Element | null;
  /** The dialog that opener lies in, whose own opener stands in once that one is gone. */
  openedFrom?: OpenDialog;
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

const ABOVE_DIALOGS_ATTRIBUTE = 'data-above-dialogs';
/** Marks a layer over every dialog (the toasts), whose clicks an open dialog lets through. */
export const ABOVE_DIALOGS = { [ABOVE_DIALOGS_ATTRIBUTE]: '' } as const;

// Only the top dialog's trap is active. The trap library keeps a stack of its own, but in the
// order of activation, which is the order of the effects: a parent's trap would land over its child's.
const trapStack: FocusTrap[] = [];

function settleTraps(): void {
  const top = openDialogs.find(isTop);
  for (const dialog of openDialogs) {
    if (dialog !== top && dialog.trap.active) dialog.trap.deactivate({ returnFocus: false });
  }
  if (top && !top.trap.active) top.trap.activate();
}

// A dialog and those over it close in one commit, each in its own clean-up, and a dialog that
// opens as another closes (the start prompt after the rule editor) mounts in the same commit: the
// focus is handed back once all of them have run.
let closed: OpenDialog[] = [];

function returnTarget(dialog: OpenDialog): HTMLElement | null {
  for (let at: OpenDialog | undefined = dialog; at; at = at.openedFrom) {
    if (at.opener instanceof HTMLElement && at.opener.isConnected) return at.opener;
  }
  return null;
}

function handBackFocus(): void {
  const lowestFirst = closed.toSorted((a, b) => a.depth - b.depth || a.order - b.order);
  closed = [];
  const top = openDialogs.find(isTop);
  const target = lowestFirst.map(returnTarget).find((element) => element !== null);
  // While a dialog stays open, only a control inside it may take the focus.
  if (target && (!top || top.backdrop.contains(target))) target.focus();
  settleTraps();
}

// A button that is disabled while its errand runs (the update check) loses the focus to the page
// a moment later; a dialog that errand opens still came from it.
let blurredToPage: Element | null = null;
if (typeof document !== 'undefined') {
  document.addEventListener(
    'focusout',
    (e) => (blurredToPage = e.relatedTarget === null && e.target instanceof Element ? e.target : null),
    true,
  );
}

function focusedNow(): Element | null {
  const focused = document.activeElement;
  if (focused && focused !== document.body) return focused;
  return blurredToPage?.isConnected && blurredToPage.matches(':disabled') ? blurredToPage : focused;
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
  const backdropRef = useRef<HTMLDivElement>(null);
  const box = useRef<HTMLDivElement>(null);
  // A press that began inside the box and was let go outside makes the browser aim the click at
  // the backdrop; such a click must not close.
  const pressedOnBackdrop = useRef(true);
  const escape = useEffectEvent(() => onEscape?.());

  // Read as the dialog first renders, before a field in it takes the focus.
  const [opener] = useState(focusedNow);

  useEffect(() => {
    const backdropElement = backdropRef.current;
    const boxElement = box.current;
    if (!backdropElement || !boxElement) return;
    openings += 1;
    const trap = createFocusTrap(backdropElement, {
      trapStack,
      // Into the box itself, unless a field or button in it took the focus already.
      initialFocus: () =>
        document.activeElement instanceof HTMLElement && boxElement.contains(document.activeElement)
          ? document.activeElement
          : boxElement,
      fallbackFocus: boxElement,
      delayInitialFocus: false,
      // Escape and the backdrop are this module's own, and so is the return of the focus: the
      // library would hand it to what had it when the trap last started, which for a dialog
      // that was under another is inside itself, and for one whose field takes the focus at
      // once is that field.
      escapeDeactivates: false,
      returnFocusOnDeactivate: false,
      allowOutsideClick: (e) =>
        e.target instanceof Element && e.target.closest(`[${ABOVE_DIALOGS_ATTRIBUTE}]`) !== null,
    });
    const self: OpenDialog = {
      depth,
      order: openings,
      backdrop: backdropElement,
      trap,
      opener,
      openedFrom: [...openDialogs, ...closed].find((dialog) => opener && dialog.backdrop.contains(opener)),
    };
    openDialogs.push(self);
    settleTraps();
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && isTop(self)) escape();
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
      openDialogs.splice(openDialogs.indexOf(self), 1);
      trap.deactivate({ returnFocus: false });
      if (closed.length === 0) queueMicrotask(handBackFocus);
      closed.push(self);
    };
  }, [depth, opener]);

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
      ref={backdropRef}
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
