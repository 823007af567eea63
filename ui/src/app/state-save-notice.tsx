import { useEffect, useRef } from 'react';
import { useI18n } from '../core/i18n/i18n-provider';
import { useAppStore } from '../core/store/app-store';
import { showToast } from '../core/toast/toast-queue';

const NOTICE_MS = 10_000;

/**
 * Tells the user, once until a save works again, that the favourites and list settings are no
 * longer saved: every change of them would otherwise be lost at the next start without a word.
 */
export function StateSaveNotice() {
  const { stateSaveFailed } = useAppStore();
  const { t } = useI18n();
  const texts = useRef(t);
  texts.current = t;
  useEffect(() => {
    if (stateSaveFailed)
      showToast(texts.current.stateSaveFailed, texts.current.stateSaveFailedDesc, 'error', NOTICE_MS);
  }, [stateSaveFailed]);
  return null;
}
