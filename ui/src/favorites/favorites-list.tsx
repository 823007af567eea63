// The current page of favourites as cards or rows, each with its move buttons.
import { useI18n } from '../core/i18n/i18n-provider';
import { ServerCard } from '../servers';
import { ServerListRow } from '../servers';
import type { ServerRecord } from '../core/records/server-record';
import { cloudFavoriteToServer, favoriteKey, type CloudFavorite } from './cloud-favorite';
import { MoveButtons } from './move-buttons';
import type { MoveDirection } from './reorder';
import type { FavoritesViewMode } from '../core/settings/registry';

export interface FavoritesListProps {
  entries: readonly CloudFavorite[];
  all: readonly CloudFavorite[];
  viewMode: FavoritesViewMode;
  onOpen: (server: ServerRecord) => void;
  onMove: (entry: CloudFavorite, direction: MoveDirection) => void;
}

export function FavoritesList({ entries, all, viewMode, onOpen, onMove }: FavoritesListProps) {
  const { t } = useI18n();
  const moveButtons = (entry: CloudFavorite, className: string) => {
    const index = all.indexOf(entry);
    return (
      <MoveButtons
        upLabel={t.moveUp}
        downLabel={t.moveDown}
        canMoveUp={index > 0}
        canMoveDown={index >= 0 && index < all.length - 1}
        onMove={(direction) => onMove(entry, direction)}
        className={className}
      />
    );
  };

  if (viewMode === 'list') {
    return (
      <div data-testid="favorites-rows" className="flex flex-col gap-2">
        {entries.map((entry) => {
          const server = cloudFavoriteToServer(entry);
          return (
            // The buttons get a strip of their own at the row's left, off its border.
            <div key={favoriteKey(entry)} className="group/move relative pl-9">
              <ServerListRow server={server} onClick={() => onOpen(server)} />
              {moveButtons(entry, 'top-1/2 left-0 -translate-y-1/2 flex-col')}
            </div>
          );
        })}
      </div>
    );
  }
  return (
    <div data-testid="favorites-grid" className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
      {entries.map((entry) => {
        const server = cloudFavoriteToServer(entry);
        return (
          <div key={favoriteKey(entry)} className="group/move relative">
            <ServerCard server={server} hideCloudFavorite onClick={() => onOpen(server)} />
            {/* Below the status pill, clear of the rounded corner. */}
            {moveButtons(entry, 'top-10 left-2.5')}
          </div>
        );
      })}
    </div>
  );
}
