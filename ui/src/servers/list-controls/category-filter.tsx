import { memo, useEffect } from 'react';
import { useAppStore } from '../../core/store/app-store';
import { cn } from '../../core/ui/cn';
import { TagIcon } from './icons';

const ALL_CATEGORIES = '全部';

const chipClass = (chosen: boolean) =>
  cn(
    'h-7 shrink-0 rounded-full px-3 text-xs font-medium whitespace-nowrap',
    chosen
      ? 'bg-blue-600 text-white shadow-sm'
      : 'bg-gray-100 text-gray-600 hover:bg-gray-200 dark:bg-gray-800 dark:text-gray-300 dark:hover:bg-gray-700',
  );

/** Category chips; nothing at all while the site has given no category. */
export const CategoryFilter = memo(function CategoryFilter() {
  const { categories, selectedCategory, fetchCategories, setSelectedCategory } = useAppStore();

  useEffect(() => {
    void fetchCategories();
  }, [fetchCategories]);

  if (categories.length === 0) return null;
  return (
    <div role="group" className="flex items-center gap-2 overflow-x-auto pb-1">
      <TagIcon className="text-gray-400" />
      <button
        type="button"
        aria-pressed={selectedCategory === null}
        onClick={() => setSelectedCategory(null)}
        className={chipClass(selectedCategory === null)}
      >
        {ALL_CATEGORIES}
      </button>
      {categories.map((category) => (
        <button
          key={category}
          type="button"
          aria-pressed={selectedCategory === category}
          onClick={() => setSelectedCategory(category)}
          className={chipClass(selectedCategory === category)}
        >
          {category}
        </button>
      ))}
    </div>
  );
});
