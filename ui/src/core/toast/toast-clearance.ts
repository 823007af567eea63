// Controls that sit in the toasts' corner, such as the monitor's floating start button: while one
// shows, the toasts stack above it instead of over it.
import { useEffect, useSyncExternalStore, type RefObject } from 'react';

export const TOAST_EDGE_PX = 16;
/** The room between the toasts and a control they keep clear of, as between two toasts. */
export const TOAST_GAP_PX = 8;

const kept = new Set<HTMLElement>();
const listeners = new Set<() => void>();

function changed(): void {
  for (const listener of [...listeners]) listener();
}

// An element under a hidden tab has no box; its size changing to none, or back, is what tells.
const resizes = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(changed);

/** The toasts' distance from the window's bottom edge: clear of every kept control that shows. */
export function toastBottom(): number {
  const viewportBottom = document.documentElement.clientHeight;
  let bottom = TOAST_EDGE_PX;
  for (const element of kept) {
    if (element.getClientRects().length === 0) continue;
    bottom = Math.max(bottom, viewportBottom - element.getBoundingClientRect().top + TOAST_GAP_PX);
  }
  return Math.round(bottom);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  // The kept control may move with the page, a resize or a scroll, while toasts show.
  window.addEventListener('resize', listener);
  window.addEventListener('scroll', listener, { capture: true, passive: true });
  return () => {
    listeners.delete(listener);
    window.removeEventListener('resize', listener);
    window.removeEventListener('scroll', listener, { capture: true });
  };
}

/** The toasts' bottom distance, followed while the caller is mounted. */
export function useToastBottom(): number {
  return useSyncExternalStore(subscribe, toastBottom, () => TOAST_EDGE_PX);
}

/** Keeps the toasts clear of this element while it is mounted and shows. */
export function useToastClearance(ref: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    kept.add(element);
    resizes?.observe(element);
    changed();
    return () => {
      kept.delete(element);
      resizes?.unobserve(element);
      changed();
    };
  }, [ref]);
}
