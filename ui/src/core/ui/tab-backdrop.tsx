// A tab page may paint the whole window in place of the page background, under the header and in
// the scroll bar's gutter too: only the layout reaches both.
import { createContext, useContext, useLayoutEffect } from 'react';

const SetTabBackdrop = createContext<(className: string | null) => void>(() => {});

/** Given by the layout: receives the classes of the shown page's backdrop, null for none. */
export const TabBackdropProvider = SetTabBackdrop.Provider;

/** Paints the window with these classes while the calling page is shown. */
export function useTabBackdrop(className: string): void {
  const setBackdrop = useContext(SetTabBackdrop);
  useLayoutEffect(() => {
    setBackdrop(className);
    return () => setBackdrop(null);
  }, [setBackdrop, className]);
}
