// The buttons of the local-favourites mode: the offline switch, clearing the offline ones, adding
// an address and the favourites file.
import { memo } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { FavoritesFileButtons } from '../favorites-file/favorites-file-buttons';
import { HomeIcons } from './home-icons';

export const toolShape =
  'inline-flex h-10 items-center gap-2 rounded-xl border px-3 text-sm font-medium whitespace-nowrap disabled:cursor-not-allowed disabled:opacity-50';
export const toolSurface =
  'border-gray-200 bg-white/90 hover:bg-gray-50 dark:border-gray-700 dark:bg-gray-800/90 dark:hover:bg-gray-700';
export const toolButton = cn(toolShape, toolSurface, 'text-gray-700 dark:text-gray-200');

export interface LocalToolbarProps {
  showOffline: boolean;
  toggleOffline: () => void;
  cleanableCount: number;
  clearOffline: () => void;
  onAdd: () => void;
  onImport: (addresses: string[]) => boolean;
}

export const LocalToolbar = memo(function LocalToolbar({
  showOffline,
  toggleOffline,
  cleanableCount,
  clearOffline,
  onAdd,
  onImport,
}: LocalToolbarProps) {
  const { t } = useI18n();
  return (
    <>
      <button
        type="button"
        aria-pressed={showOffline}
        onClick={toggleOffline}
        className={
          showOffline ? cn(toolShape, 'border-red-500 bg-red-500 text-white shadow-sm hover:bg-red-600') : toolButton
        }
      >
        <HomeIcons.Offline className="h-4 w-4" />
        {t.showOfflineServers}
      </button>
      {showOffline && cleanableCount > 0 && (
        <button
          type="button"
          onClick={clearOffline}
          className={cn(toolShape, toolSurface, 'text-red-600 dark:text-red-400')}
        >
          <HomeIcons.Trash className="h-4 w-4" />
          {t.clearOfflineServers}
        </button>
      )}
      <button
        type="button"
        onClick={onAdd}
        className={cn(toolShape, toolSurface, 'text-green-700 dark:text-green-400')}
      >
        <HomeIcons.Plus className="h-4 w-4" />
        {t.addLocalServer}
      </button>
      <FavoritesFileButtons className={toolButton} importFavorites={onImport} />
    </>
  );
});
