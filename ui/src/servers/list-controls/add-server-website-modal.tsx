import { useId } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { Button } from '../../core/ui/button';
import { Dialog, DialogHeader } from '../../core/ui/dialog';
import { loadOpener } from '../../shell/services';
import { SITE_HOME_URL } from './filter-options';
import { ExternalLinkIcon, PlusIcon } from './icons';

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
    <Dialog onBackdropClick={onClose} labelledBy={titleId} width="md">
      <DialogHeader
        tone="emerald"
        align="start"
        titleId={titleId}
        title={t.addServerTitle}
        subtitle={t.addServerWebsite}
        icon={<PlusIcon className="h-5 w-5" />}
        onClose={onClose}
        closeLabel={t.cancel}
      />
      <div className="flex flex-col gap-5 px-5 py-5">
        <p className="text-sm leading-relaxed text-gray-600 dark:text-gray-300">💡 {t.addServerDesc}</p>
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>
            {t.cancel}
          </Button>
          <Button variant="success" onClick={() => void confirm()}>
            <ExternalLinkIcon />
            {t.addServerConfirm}
          </Button>
        </div>
      </div>
    </Dialog>
  );
}
