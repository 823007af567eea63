import { useId } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { Button } from '../../core/ui/button';
import { Dialog, DialogFooter, DialogHeader } from '../../core/ui/dialog';
import { SettingsIcons, Spinner } from './settings-icons';

export function ClearDataDialog({
  busy,
  onCancel,
  onConfirm,
}: {
  busy: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  const { t } = useI18n();
  const titleId = useId();
  const lines = [t.clearLoginStatus, t.clearThemeSettings, t.clearFavorites, t.clearCacheData];
  return (
    // The backdrop ignores clicks: only the buttons decide.
    <Dialog backdropTestId="clear-data-backdrop" backdrop="blur" width="md" labelledBy={titleId}>
      <DialogHeader
        tone="red"
        titleId={titleId}
        title={t.confirmClearData}
        icon={<SettingsIcons.Trash className="h-5 w-5" />}
      />
      <div className="flex flex-col gap-3 px-5 py-5 text-sm text-gray-700 dark:text-gray-200">
        <p>{t.clearDataWarning}</p>
        <ul className="flex flex-col gap-2">
          {lines.map((line) => (
            <li key={line} className="flex items-center gap-2">
              <SettingsIcons.Cross className="h-4 w-4 text-red-500" />
              {line}
            </li>
          ))}
        </ul>
        <p className="rounded-lg border border-orange-200 bg-orange-50 px-3 py-2 text-orange-800 dark:border-orange-500/40 dark:bg-orange-500/10 dark:text-orange-300">
          {t.clearDataIrreversible}
        </p>
      </div>
      <DialogFooter>
        <Button variant="secondary" onClick={onCancel} disabled={busy}>
          {t.cancel}
        </Button>
        <Button variant="danger" onClick={onConfirm} disabled={busy}>
          {busy && <Spinner />}
          {busy ? t.clearing : t.confirmClearRestart}
        </Button>
      </DialogFooter>
    </Dialog>
  );
}
