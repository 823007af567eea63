import type { MouseEvent } from 'react';
import { cn } from '../core/ui/cn';
import { DownIcon, UpIcon } from './favorites-icons';
import type { MoveDirection } from './reorder';

export interface MoveButtonsProps {
  upLabel: string;
  downLabel: string;
  canMoveUp: boolean;
  canMoveDown: boolean;
  onMove: (direction: MoveDirection) => void;
  className?: string;
}

const buttonClass =
  'flex h-7 w-7 items-center justify-center rounded-lg bg-white text-gray-600 shadow ring-1 ring-black/10 hover:bg-blue-600 hover:text-white disabled:pointer-events-none disabled:text-gray-300 disabled:shadow-none dark:bg-gray-700 dark:text-gray-200 dark:ring-white/10 dark:disabled:text-gray-500';

/** Shown while the pointer is over the favourite (or a button has focus); clicks stop here. */
export function MoveButtons({ upLabel, downLabel, canMoveUp, canMoveDown, onMove, className }: MoveButtonsProps) {
  const move = (direction: MoveDirection) => (e: MouseEvent) => {
    e.stopPropagation();
    onMove(direction);
  };
  return (
    <div
      className={cn(
        'absolute z-10 flex gap-1 opacity-0 transition-opacity group-hover/move:opacity-100 focus-within:opacity-100',
        className,
      )}
    >
      <button
        type="button"
        title={upLabel}
        aria-label={upLabel}
        disabled={!canMoveUp}
        onClick={move('up')}
        className={buttonClass}
      >
        <UpIcon className="h-4 w-4" />
      </button>
      <button
        type="button"
        title={downLabel}
        aria-label={downLabel}
        disabled={!canMoveDown}
        onClick={move('down')}
        className={buttonClass}
      >
        <DownIcon className="h-4 w-4" />
      </button>
    </div>
  );
}
