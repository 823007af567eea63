import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { checkForUpdate } from './check-for-update';
import { isUpdateDismissed } from './dismissed-version';
import type { UpdateCheckResult, UpdateInfo } from './update-info';
import { UpdateModal } from './update-modal';

export interface UpdateStore {
  triggerManualCheck: () => Promise<UpdateCheckResult>;
  isChecking: boolean;
}

/** The automatic check waits this long after the page starts, so the first paint is not held up. */
export const AUTO_CHECK_DELAY_MS = 1500;

const UpdateContext = createContext<UpdateStore | null>(null);

export function UpdateProvider({ children }: { children: ReactNode }) {
  const [updateInfo, setUpdateInfo] = useState<UpdateInfo | null>(null);
  const [isOpen, setIsOpen] = useState(false);
  const [isChecking, setIsChecking] = useState(false);

  useEffect(() => {
    let live = true;
    const timer = setTimeout(async () => {
      try {
        const result = await checkForUpdate();
        if (!live) return;
        if (result.hasUpdate && result.updateInfo) {
          const info = result.updateInfo;
          if (info.mandatory !== true && isUpdateDismissed(info.version)) {
            console.log('[Update] User has dismissed version', info.version);
            return;
          }
          setUpdateInfo(info);
          setIsOpen(true);
        } else if (result.error) {
          console.warn('[Update] Auto check failed:', result.error);
        }
      } catch (error) {
        console.error('[Update] Unexpected error during auto check:', error);
      }
    }, AUTO_CHECK_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, []);

  // A version the user skipped is shown all the same: this check was asked for.
  const triggerManualCheck = useCallback(async () => {
    setIsChecking(true);
    try {
      const result = await checkForUpdate();
      if (result.hasUpdate && result.updateInfo) {
        setUpdateInfo(result.updateInfo);
        setIsOpen(true);
      }
      return result;
    } finally {
      setIsChecking(false);
    }
  }, []);

  const store = useMemo<UpdateStore>(() => ({ triggerManualCheck, isChecking }), [triggerManualCheck, isChecking]);

  return (
    <UpdateContext.Provider value={store}>
      {children}
      <UpdateModal isOpen={isOpen} setIsOpen={setIsOpen} updateInfo={updateInfo} />
    </UpdateContext.Provider>
  );
}

export function useUpdateCheck(): UpdateStore {
  const store = useContext(UpdateContext);
  if (!store) throw new Error('useUpdateCheck must be used within UpdateProvider');
  return store;
}
