// The page code the benchmark drives, bundled with React into one module for plain node.
import { createElement, useEffect } from 'react';
import { createRoot } from 'react-dom/client';
import { readServerListPage } from '../../ui/src/core/records/server-answers';
import { saveApiBaseUrl } from '../../ui/src/core/api/config';
import { AppProvider, useAppStore, type AppStore } from '../../ui/src/core/store/app-store';

export { readServerListPage, saveApiBaseUrl };

function Probe({ onStore }: { onStore: (store: AppStore) => void }) {
  const store = useAppStore();
  useEffect(() => onStore(store), [store, onStore]);
  return null;
}

/** Mounts the app store and hands every committed store value to `onStore`. */
export function mountStore(container: Element, onStore: (store: AppStore) => void): () => void {
  const root = createRoot(container);
  root.render(createElement(AppProvider, null, createElement(Probe, { onStore })));
  return () => root.unmount();
}
