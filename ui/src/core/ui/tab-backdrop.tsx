// A tab page may paint the whole tab area, the scroll bar's gutter beside it included, in place
// of the page background: only the scrolling area itself reaches under its bar.
import { createContext, useContext, useLayoutEffect } from 'react';

const SetTabBackdrop = createContext<(className: string | null) => void>(() => {});

/** Given by the layout: receives the classes of the shown page's backdrop, null for none. */
export const TabBackdropProvider = SetTabBackdrop.Provider;

/** Paints the tab area with these classes while the calling page is shown. */
export function useTabBackdrop(className: string): void {
  const setBackdrop = useContext(SetTabBackdrop);
  useLayoutEffect(() => {
    setBackdrop(className);
    return () => setBackdrop(null);
  }, [setBackdrop, className]);
}
