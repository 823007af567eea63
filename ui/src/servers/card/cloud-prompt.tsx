// Asks whether a star set on the card goes to the cloud favourites too.
import { useI18n } from '../../core/i18n/i18n-provider';
import { Button } from '../../core/ui/button';
import { Dialog } from '../../core/ui/dialog';

export interface CloudPromptProps {
  action: 'add' | 'remove';
  serverName: string;
  onCancel: () => void;
  onConfirm: () => void;
}

export function CloudPrompt({ action, serverName, onCancel, onConfirm }: CloudPromptProps) {
  const { t } = useI18n();
  const add = action === 'add';
  return (
    <Dialog
      backdropTestId="cloud-prompt-backdrop"
      layer="prompt"
      width="sm"
      labelledBy="cloud-prompt-title"
      onBackdropClick={onCancel}
      isolateClicks
      className="p-5"
    >
      <h3 id="cloud-prompt-title" className="text-base font-semibold text-gray-900 dark:text-white">
        {add ? t.addToCloudPrompt : t.removeFromCloudPrompt}
      </h3>
      <p className="mt-2 text-sm text-gray-600 dark:text-gray-300">
        {add ? t.addToCloudPromptDesc : t.removeFromCloudPromptDesc}
      </p>
      <p className="mt-2 truncate text-sm font-medium text-gray-800 dark:text-gray-100">{serverName}</p>
      <div className="mt-5 flex justify-end gap-3">
        <Button variant="secondary" onClick={onCancel}>
          {t.cancel}
        </Button>
        <Button variant={add ? 'primary' : 'danger'} onClick={onConfirm}>
          {add ? t.addToFavorites : t.removeFavorite}
        </Button>
      </div>
    </Dialog>
  );
}
