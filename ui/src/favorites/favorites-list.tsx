// The current page of favourites as cards or rows, each with its move buttons.
import type { ReactNode } from 'react';
import { useI18n } from '../core/i18n/i18n-provider';
import { MovableServer, ServerCard, ServerListRow } from '../servers';
import type { ServerRecord } from '../core/records/server-record';
import { cloudFavoriteToServer, favoriteKey, type CloudFavorite } from './cloud-favorite';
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
  const movable = (entry: CloudFavorite, view: 'card' | 'list', children: ReactNode) => {
    const index = all.indexOf(entry);
    return (
      <MovableServer
        key={favoriteKey(entry)}
        view={view}
        upLabel={t.moveUp}
        downLabel={t.moveDown}
        canMoveUp={index > 0}
        canMoveDown={index >= 0 && index < all.length - 1}
        onMove={(direction) => onMove(entry, direction)}
      >
        {children}
      </MovableServer>
    );
  };

  if (viewMode === 'list') {
    return (
      <div data-testid="favorites-rows" className="flex flex-col gap-2">
        {entries.map((entry) => {
          const server = cloudFavoriteToServer(entry);
          return movable(entry, 'list', <ServerListRow server={server} onClick={() => onOpen(server)} />);
        })}
      </div>
    );
  }
  return (
    <div data-testid="favorites-grid" className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
      {entries.map((entry) => {
        const server = cloudFavoriteToServer(entry);
        return movable(entry, 'card', <ServerCard server={server} hideCloudFavorite onClick={() => onOpen(server)} />);
      })}
    </div>
  );
}
