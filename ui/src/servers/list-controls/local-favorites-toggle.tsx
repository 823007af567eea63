import { memo } from 'react';
import { useAppStore } from '../../core/store/app-store';
import { cn } from '../../core/ui/cn';
import { StarIcon } from './icons';

const LOCAL_FAVORITES = '本地收藏';

export interface LocalFavoritesToggleProps {
  showFavoritesOnly: boolean;
  onToggle: (on: boolean) => void;
  favoriteCount: number;
}

export const LocalFavoritesToggle = memo(function LocalFavoritesToggle({
  showFavoritesOnly,
  onToggle,
  favoriteCount,
}: LocalFavoritesToggleProps) {
  const { favorites } = useAppStore();
  return (
    <button
      type="button"
      aria-pressed={showFavoritesOnly}
      onClick={() => onToggle(!showFavoritesOnly)}
      className={cn(
        'flex h-10 items-center gap-2 rounded-xl border px-3 text-sm font-medium',
        showFavoritesOnly
          ? 'border-yellow-400 bg-yellow-400 text-yellow-950 shadow-sm hover:bg-yellow-300'
          : 'border-gray-200 bg-white/90 text-gray-700 hover:bg-gray-50 dark:border-gray-700 dark:bg-gray-800/90 dark:text-gray-200 dark:hover:bg-gray-700',
      )}
    >
      <StarIcon
        filled={showFavoritesOnly || favoriteCount > 0}
        className={showFavoritesOnly ? '' : 'text-yellow-500'}
      />
      {LOCAL_FAVORITES}
      {favorites.length > 0 && (
        <span
          className={cn(
            'min-w-5 rounded-full px-1.5 text-center text-xs leading-5 font-semibold tabular-nums',
            showFavoritesOnly
              ? 'bg-yellow-950/15'
              : 'bg-yellow-100 text-yellow-800 dark:bg-yellow-500/20 dark:text-yellow-300',
          )}
        >
          {favorites.length}
        </span>
      )}
    </button>
  );
});
