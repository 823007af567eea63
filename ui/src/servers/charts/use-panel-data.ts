import { useEffect, useState, type DependencyList } from 'react';

export interface PanelData<T> {
  data: T | null;
  loading: boolean;
  /** The failure's message, or the panel's own text for a failure that is no error object. */
  error: string | null;
}

/**
 * Loads a panel's data whenever its inputs change. An answer that arrives after newer inputs
 * were asked for is dropped, so a quick change of period or page never shows stale data.
 */
export function usePanelData<T>(load: () => Promise<T>, fallbackError: string, deps: DependencyList): PanelData<T> {
  const [state, setState] = useState<PanelData<T>>({ data: null, loading: true, error: null });
  useEffect(() => {
    let current = true;
    setState((s) => ({ ...s, loading: true, error: null }));
    load().then(
      (data) => current && setState({ data, loading: false, error: null }),
      (error: unknown) =>
        current &&
        setState({ data: null, loading: false, error: error instanceof Error ? error.message : fallbackError }),
    );
    return () => {
      current = false;
    };
    // The caller names the inputs that trigger a load; `load` itself is new at every render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);
  return state;
}
