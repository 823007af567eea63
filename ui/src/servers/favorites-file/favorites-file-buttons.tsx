// The servers tab's Export and Import buttons of the local favourites.
//
//   {showFavoritesOnly && <FavoritesFileButtons className={toolButton} importFavorites={local.importFavorites} />}

import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { exportLocalFavorites } from './export-favorites';
import { FavoritesFileIcons } from './favorites-file-icons';
import { importLocalFavorites, type ImportFavorites } from './import-favorites';

export interface FavoritesFileButtonsProps {
  className?: string;
  /** Takes the usable addresses of a picked file, when it holds at least one. */
  importFavorites: ImportFavorites;
}

export function FavoritesFileButtons({ className, importFavorites }: FavoritesFileButtonsProps) {
  const { t } = useI18n();
  const { favorites } = useAppStore();
  return (
    <>
      <button
        type="button"
        className={className}
        disabled={favorites.length === 0}
        onClick={() => void exportLocalFavorites(favorites, t)}
      >
        <FavoritesFileIcons.Export className="h-4 w-4" />
        {t.exportFavorites}
      </button>
      <button type="button" className={className} onClick={() => importLocalFavorites(importFavorites, t)}>
        <FavoritesFileIcons.Import className="h-4 w-4" />
        {t.importFavorites}
      </button>
    </>
  );
}
