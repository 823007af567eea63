import { createPortal } from 'react-dom';
import type { Translations } from '../../core/i18n/en';
import { useBackdropDismiss } from '../../core/ui/backdrop-dismiss';
import type { SteamClient } from './steam-client-setting';
import { STEAM_CLIENT_COLOR } from './steam-colors';

interface SteamSwitchDialogProps {
  target: SteamClient;
  t: Translations;
  onCancel: () => void;
  onConfirm: () => void;
}

export function SteamSwitchDialog({ target, t, onCancel, onConfirm }: SteamSwitchDialogProps) {
  const backdrop = useBackdropDismiss(onCancel);
  return createPortal(
    <div
      data-testid="steam-switch-backdrop"
      className="fixed inset-0 z-[10001] flex items-center justify-center p-4"
      style={{ backgroundColor: 'rgba(0, 0, 0, 0.5)' }}
      {...backdrop}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="steam-switch-dialog-title"
        className="w-full max-w-[400px] rounded-xl bg-white p-6 text-gray-800 shadow-2xl"
      >
        <h3 id="steam-switch-dialog-title" className="mb-3 text-lg font-semibold text-gray-900">
          {t.steamSwitchConfirmTitle}
        </h3>
        {target === 'steamchina' ? (
          <p className="mb-6 text-sm leading-relaxed">
            {t.steamSwitchToChina}
            <br />
            <span className="text-xs text-gray-500">{t.steamSwitchToChinaWarning}</span>
          </p>
        ) : (
          <p className="mb-6 text-sm leading-relaxed">{t.steamSwitchToInternational}</p>
        )}
        <div className="flex justify-end gap-3">
          {/* Focus moves into the dialog, onto the choice that changes nothing. */}
          <button
            type="button"
            autoFocus
            onClick={onCancel}
            className="rounded-lg bg-gray-200 px-4 py-2 text-sm font-medium text-gray-700 hover:bg-gray-300"
          >
            {t.steamCancel}
          </button>
          <button
            type="button"
            onClick={onConfirm}
            className="rounded-lg px-4 py-2 text-sm font-medium text-white hover:brightness-110"
            style={{ backgroundColor: STEAM_CLIENT_COLOR[target] }}
          >
            {t.steamConfirm}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
