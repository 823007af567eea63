// Asks whether a star set on the card goes to the cloud favourites too.
import { createPortal } from 'react-dom';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useBackdropDismiss } from '../../core/ui/backdrop-dismiss';

export interface CloudPromptProps {
  action: 'add' | 'remove';
  serverName: string;
  onCancel: () => void;
  onConfirm: () => void;
}

export function CloudPrompt({ action, serverName, onCancel, onConfirm }: CloudPromptProps) {
  const { t } = useI18n();
  const add = action === 'add';
  const backdrop = useBackdropDismiss(onCancel);
  return createPortal(
    <div
      data-testid="cloud-prompt-backdrop"
      className="fixed inset-0 z-[9500] flex items-center justify-center bg-black/40 p-4"
      onMouseDown={backdrop.onMouseDown}
      onClick={(e) => {
        e.stopPropagation();
        backdrop.onClick(e);
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="cloud-prompt-title"
        className="w-full max-w-sm rounded-2xl bg-white p-5 shadow-2xl ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10"
      >
        <h3 id="cloud-prompt-title" className="text-base font-semibold text-gray-900 dark:text-white">
          {add ? t.addToCloudPrompt : t.removeFromCloudPrompt}
        </h3>
        <p className="mt-2 text-sm text-gray-600 dark:text-gray-300">
          {add ? t.addToCloudPromptDesc : t.removeFromCloudPromptDesc}
        </p>
        <p className="mt-2 truncate text-sm font-medium text-gray-800 dark:text-gray-100">{serverName}</p>
        <div className="mt-5 flex justify-end gap-3">
          <button
            type="button"
            onClick={onCancel}
            className="rounded-lg border border-gray-200 px-4 py-2 text-sm font-medium text-gray-700 hover:bg-gray-50 dark:border-gray-600 dark:text-gray-200 dark:hover:bg-gray-700"
          >
            {t.cancel}
          </button>
          <button
            type="button"
            onClick={onConfirm}
            className={`rounded-lg px-4 py-2 text-sm font-medium text-white ${add ? 'bg-blue-600 hover:bg-blue-700' : 'bg-red-600 hover:bg-red-700'}`}
          >
            {add ? t.addToFavorites : t.removeFavorite}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
