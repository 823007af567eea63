import { useId } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { Button } from '../../core/ui/button';
import { loadOpener } from '../../shell/services';
import { SITE_HOME_URL } from './filter-options';
import { CloseIcon, ExternalLinkIcon, PlusIcon } from './icons';
import { ModalFrame } from './modal-frame';

/**
 * Outside the shell the site opens in a new tab with neither opener nor referrer. Such an open
 * answers null by definition, so only a refusal that throws counts as "no tab" and moves the page.
 */
export async function openSiteHome(): Promise<void> {
  try {
    const opener = await loadOpener();
    await opener.openUrl(SITE_HOME_URL);
    return;
  } catch (error) {
    console.error('Failed to open website via shell:', error);
  }
  try {
    window.open(SITE_HOME_URL, '_blank', 'noopener,noreferrer');
  } catch {
    window.location.href = SITE_HOME_URL;
  }
}

export function AddServerWebsiteModal({ onClose }: { onClose: () => void }) {
  const { t } = useI18n();
  const titleId = useId();
  const confirm = async () => {
    await openSiteHome();
    onClose();
  };
  return (
    <ModalFrame onBackdropClick={onClose} labelledBy={titleId} className="max-w-md">
      <div className="flex items-start gap-3 bg-gradient-to-r from-emerald-500 to-green-600 px-5 py-4 text-white">
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl bg-white/20">
          <PlusIcon className="h-5 w-5" />
        </span>
        <div className="min-w-0 flex-1">
          <h2 id={titleId} className="text-lg font-semibold">{t.addServerTitle}</h2>
          <p className="truncate text-sm text-white/85">{t.addServerWebsite}</p>
        </div>
        <button type="button" onClick={onClose} aria-label={t.cancel} title={t.cancel}
          className="rounded-lg p-1.5 text-white/85 hover:bg-white/20 hover:text-white">
          <CloseIcon className="h-5 w-5" />
        </button>
      </div>
      <div className="space-y-5 px-5 py-5">
        <p className="text-sm leading-relaxed text-gray-600 dark:text-gray-300">💡 {t.addServerDesc}</p>
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>{t.cancel}</Button>
          <button type="button" onClick={() => void confirm()}
            className="inline-flex h-10 items-center gap-2 rounded-lg bg-emerald-600 px-4 text-sm font-medium text-white shadow-sm hover:bg-emerald-700">
            <ExternalLinkIcon />
            {t.addServerConfirm}
          </button>
        </div>
      </div>
    </ModalFrame>
  );
}
