import { isShellAvailable } from '../shell/core';

let installed = false;

/** F5, and Ctrl or Cmd with R (Shift or not), would reload the embedded page. */
export function isReloadKey(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey'>): boolean {
  // Form autofill can send key-down events that carry no key at all.
  if (typeof event.key !== 'string') return false;
  if (event.key === 'F5') return true;
  return (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'r';
}

/** Inside the desktop program: no reload keys and no context menu. A plain browser keeps both. */
export function installDesktopInputGuards(): void {
  if (installed || !isShellAvailable()) return;
  installed = true;
  document.addEventListener('contextmenu', (event) => event.preventDefault());
  document.addEventListener(
    'keydown',
    (event) => {
      if (isReloadKey(event)) event.preventDefault();
    },
    { capture: true },
  );
}
