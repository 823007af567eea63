import { useRef, type MouseEvent } from 'react';

/**
 * Handlers for a modal's backdrop: a click on the backdrop itself closes, but not a press that
 * began inside the box (selecting text and letting go outside makes the browser aim the click at
 * the backdrop).
 */
export function useBackdropDismiss(onDismiss: (() => void) | undefined) {
  const pressedOnBackdrop = useRef(true);
  return {
    onMouseDown: (e: MouseEvent<HTMLElement>) => {
      pressedOnBackdrop.current = e.target === e.currentTarget;
    },
    onClick: (e: MouseEvent<HTMLElement>) => {
      const fromBackdrop = pressedOnBackdrop.current;
      pressedOnBackdrop.current = true;
      if (e.target === e.currentTarget && fromBackdrop) onDismiss?.();
    },
  };
}
