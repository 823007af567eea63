import { memo } from 'react';
import { cn } from '../../core/ui/cn';
import { GridIcon, ListIcon } from './icons';

export type ViewMode = 'card' | 'list';

const MODES = [
  { mode: 'card', title: '卡片视图', Icon: GridIcon },
  { mode: 'list', title: '列表视图', Icon: ListIcon },
] as const;

export interface ViewModeToggleProps {
  viewMode: ViewMode | string;
  onViewModeChange: (mode: ViewMode) => void;
}

export const ViewModeToggle = memo(function ViewModeToggle({ viewMode, onViewModeChange }: ViewModeToggleProps) {
  return (
    <div role="group" className="flex items-center gap-0.5 rounded-xl bg-gray-100 p-1 dark:bg-gray-800">
      {MODES.map(({ mode, title, Icon }) => (
        <button
          key={mode}
          type="button"
          title={title}
          aria-label={title}
          aria-pressed={viewMode === mode}
          onClick={() => onViewModeChange(mode)}
          className={cn(
            'flex h-8 w-8 items-center justify-center rounded-lg',
            viewMode === mode
              ? 'bg-white text-blue-600 shadow-sm dark:bg-gray-700 dark:text-blue-300'
              : 'text-gray-500 hover:text-gray-800 dark:text-gray-400 dark:hover:text-gray-100',
          )}
        >
          <Icon />
        </button>
      ))}
    </div>
  );
});
