// A favourite's card or row with its move-up and move-down buttons, as both favourites tabs show it.
import type { MouseEvent, ReactNode } from 'react';
import { cn } from '../../core/ui/cn';
import { drawings, lineIcons } from '../../core/ui/icons';

type MoveDirection = 'up' | 'down';

const icon = lineIcons('h-4 w-4');
const UpIcon = icon(drawings.up);
const DownIcon = icon(drawings.down);

// Opaque when disabled too, so the card's picture and badge do not show through.
const buttonClass =
  'flex h-7 w-7 items-center justify-center rounded-lg bg-white text-gray-600 shadow ring-1 ring-black/10 hover:bg-blue-600 hover:text-white disabled:pointer-events-none disabled:text-gray-300 disabled:shadow-none dark:bg-gray-700 dark:text-gray-200 dark:ring-white/10 dark:disabled:text-gray-500';

export interface MovableServerProps {
  view: 'card' | 'list';
  upLabel: string;
  downLabel: string;
  canMoveUp: boolean;
  canMoveDown: boolean;
  onMove: (direction: MoveDirection) => void;
  /** The card or row. */
  children: ReactNode;
}

/**
 * The buttons show while the pointer is over the view (or one has focus), and their clicks stop
 * here. On a card they sit inside its top left, below the status pill and clear of the rounded
 * corner; a row gets a strip of its own at its left, off its border.
 */
export function MovableServer({
  view,
  upLabel,
  downLabel,
  canMoveUp,
  canMoveDown,
  onMove,
  children,
}: MovableServerProps) {
  const move = (direction: MoveDirection) => (e: MouseEvent) => {
    e.stopPropagation();
    onMove(direction);
  };
  const buttons = [
    { direction: 'up', label: upLabel, enabled: canMoveUp, Icon: UpIcon },
    { direction: 'down', label: downLabel, enabled: canMoveDown, Icon: DownIcon },
  ] as const;
  return (
    <div className={cn('group/move relative', view === 'list' && 'pl-9')}>
      {children}
      <div
        className={cn(
          'absolute z-10 flex gap-1 opacity-0 transition-opacity group-hover/move:opacity-100 focus-within:opacity-100',
          view === 'list' ? 'top-1/2 left-0 -translate-y-1/2 flex-col' : 'top-10 left-2.5',
        )}
      >
        {buttons.map(({ direction, label, enabled, Icon }) => (
          <button
            key={direction}
            type="button"
            title={label}
            aria-label={label}
            disabled={!enabled}
            onClick={move(direction)}
            className={buttonClass}
          >
            <Icon />
          </button>
        ))}
      </div>
    </div>
  );
}
