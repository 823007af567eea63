import type { Translations } from '../../core/i18n/en';
import { Button } from '../../core/ui/button';
import { Dialog } from '../../core/ui/dialog';
import type { SteamClient } from '../../core/settings/registry';
import { STEAM_CLIENT_COLOR } from './steam-colors';

interface SteamSwitchDialogProps {
  target: SteamClient;
  t: Translations;
  onCancel: () => void;
  onConfirm: () => void;
}

export function SteamSwitchDialog({ target, t, onCancel, onConfirm }: SteamSwitchDialogProps) {
  return (
    <Dialog
      backdropTestId="steam-switch-backdrop"
      layer="top"
      width="narrow"
      surface="light"
      className="p-6"
      labelledBy="steam-switch-dialog-title"
      onBackdropClick={onCancel}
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
        <Button variant="bare" autoFocus onClick={onCancel} className="bg-gray-200 text-gray-700 hover:bg-gray-300">
          {t.steamCancel}
        </Button>
        <Button
          variant="bare"
          onClick={onConfirm}
          className="text-white hover:brightness-110"
          style={{ backgroundColor: STEAM_CLIENT_COLOR[target] }}
        >
          {t.steamConfirm}
        </Button>
      </div>
    </Dialog>
  );
}
