import { useId } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { Button } from '../../core/ui/button';
import { Dialog } from '../../core/ui/dialog';
import { StarIcon } from '../list-controls/icons';

export interface CloudFavoriteBoxProps {
  isFavorite: boolean;
  adding: boolean;
  onAdd: () => void;
  onAskRemove: () => void;
}

export function CloudFavoriteBox({ isFavorite, adding, onAdd, onAskRemove }: CloudFavoriteBoxProps) {
  const { t } = useI18n();
  return (
    <div className="flex items-center justify-between gap-3 rounded-xl bg-gray-50 px-4 py-3 dark:bg-gray-900/40">
      <span className="flex items-center gap-2 text-sm font-medium text-gray-800 dark:text-gray-100">
        <StarIcon filled={isFavorite} className="h-5 w-5 text-yellow-500" />
        {t.cloudFavorites}
      </span>
      <Button
        size="sm"
        variant={isFavorite ? 'danger' : 'primary'}
        disabled={adding}
        onClick={isFavorite ? onAskRemove : onAdd}
      >
        {adding ? '...' : isFavorite ? t.removeFavorite : t.addToFavorites}
      </Button>
    </div>
  );
}

export interface RemoveFavoriteConfirmProps {
  serverName: string;
  removing: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

export function RemoveFavoriteConfirm({ serverName, removing, onCancel, onConfirm }: RemoveFavoriteConfirmProps) {
  const { t } = useI18n();
  const titleId = useId();
  return (
    <Dialog onBackdropClick={onCancel} labelledBy={titleId} layer="nested" width="sm">
      <div className="flex flex-col gap-3 p-5">
        <h2 id={titleId} className="text-lg font-semibold text-gray-900 dark:text-white">
          {t.confirmRemoveFavorite}
        </h2>
        <p className="text-sm text-gray-600 dark:text-gray-300">{t.confirmRemoveFavoriteDesc}</p>
        <p className="truncate rounded-lg bg-gray-50 px-3 py-2 text-sm font-medium text-gray-900 dark:bg-gray-900/40 dark:text-gray-100">
          {serverName}
        </p>
        <div className="flex justify-end gap-2 pt-1">
          <Button variant="secondary" onClick={onCancel}>
            {t.cancel}
          </Button>
          <Button variant="danger" disabled={removing} onClick={onConfirm}>
            {removing ? '...' : t.removeFavorite}
          </Button>
        </div>
      </div>
    </Dialog>
  );
}
