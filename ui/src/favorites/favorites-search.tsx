import { useI18n } from '../core/i18n/i18n-provider';
import { CloseIcon, SearchIcon } from './favorites-icons';

export function FavoritesSearch({ value, onChange }: { value: string; onChange: (text: string) => void }) {
  const { t } = useI18n();
  return (
    <div className="relative min-w-[14rem] flex-1">
      <SearchIcon className="pointer-events-none absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-gray-400" />
      <input
        type="text"
        role="searchbox"
        aria-label={t.searchFavorites}
        value={value}
        onChange={(e) => onChange(e.target.value)}
        placeholder={t.searchFavorites}
        className="h-10 w-full rounded-xl border border-gray-200 bg-white/90 pr-9 pl-9 text-sm text-gray-900 placeholder:text-gray-400 focus:border-blue-500 focus:ring-2 focus:ring-blue-500/30 focus:outline-none dark:border-gray-700 dark:bg-gray-800/90 dark:text-gray-100 dark:placeholder:text-gray-500"
      />
      {value !== '' && (
        <button
          type="button"
          aria-label={t.cancel}
          title={t.cancel}
          onClick={() => onChange('')}
          className="absolute top-1/2 right-2 -translate-y-1/2 rounded-md p-1 text-gray-400 hover:bg-gray-100 hover:text-gray-700 dark:hover:bg-gray-700 dark:hover:text-gray-200"
        >
          <CloseIcon className="h-4 w-4" />
        </button>
      )}
    </div>
  );
}
