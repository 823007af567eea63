import type { MouseEvent } from 'react';
import { HomeIcons } from './home-icons';

export interface MoveButtonsProps {
  upLabel: string;
  downLabel: string;
  canMoveUp: boolean;
  canMoveDown: boolean;
  onMove: (step: -1 | 1) => void;
}

const buttonClass =
  'flex h-6 w-6 items-center justify-center rounded-md bg-white/95 text-gray-600 shadow ring-1 ring-black/10 hover:bg-blue-600 hover:text-white disabled:pointer-events-none disabled:opacity-30 dark:bg-gray-700/95 dark:text-gray-200 dark:ring-white/10';

/** Shown while the pointer is over the favourite's view (or a button has focus). */
export function MoveButtons({ upLabel, downLabel, canMoveUp, canMoveDown, onMove }: MoveButtonsProps) {
  const move = (step: -1 | 1) => (e: MouseEvent) => {
    e.stopPropagation();
    onMove(step);
  };
  return (
    <div className="absolute top-1/2 -left-3 z-10 flex -translate-y-1/2 flex-col gap-1 opacity-0 transition-opacity group-hover/move:opacity-100 focus-within:opacity-100">
      <button
        type="button"
        title={upLabel}
        aria-label={upLabel}
        disabled={!canMoveUp}
        onClick={move(-1)}
        className={buttonClass}
      >
        <HomeIcons.Up className="h-3.5 w-3.5" />
      </button>
      <button
        type="button"
        title={downLabel}
        aria-label={downLabel}
        disabled={!canMoveDown}
        onClick={move(1)}
        className={buttonClass}
      >
        <HomeIcons.Down className="h-3.5 w-3.5" />
      </button>
    </div>
  );
}
