import { useId } from 'react';
import { useI18n } from '../core/i18n/i18n-provider';
import { Button } from '../core/ui/button';
import { SettingsIcons, Spinner } from './settings-icons';

export function ClearDataDialog({ busy, onCancel, onConfirm }: {
  busy: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  const { t } = useI18n();
  const titleId = useId();
  const lines = [t.clearLoginStatus, t.clearThemeSettings, t.clearFavorites, t.clearCacheData];
  return (
    // The backdrop ignores clicks: only the buttons decide.
    <div data-testid="clear-data-backdrop" className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm">
      <div role="dialog" aria-modal="true" aria-labelledby={titleId}
        className="w-full max-w-[28rem] overflow-hidden rounded-2xl bg-white shadow-2xl ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10">
        <div className="flex items-center gap-3 bg-gradient-to-r from-red-500 to-orange-500 px-5 py-4 text-white">
          <span className="flex h-10 w-10 items-center justify-center rounded-full bg-white/20">
            <SettingsIcons.Trash className="h-5 w-5" />
          </span>
          <h2 id={titleId} className="text-lg font-bold">{t.confirmClearData}</h2>
        </div>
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
        <div className="flex justify-end gap-2 border-t border-gray-100 bg-gray-50/60 px-5 py-3 dark:border-gray-700 dark:bg-gray-900/30">
          <Button variant="secondary" onClick={onCancel} disabled={busy}>{t.cancel}</Button>
          <Button variant="danger" onClick={onConfirm} disabled={busy}>
            {busy && <Spinner />}
            {busy ? t.clearing : t.confirmClearRestart}
          </Button>
        </div>
      </div>
    </div>
  );
}
