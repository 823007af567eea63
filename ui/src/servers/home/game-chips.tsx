// The local favourites' games as chips; a click shows only that game's servers.
import { memo, useState } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { shortenChipLabel, type GameChip } from './local-rows';

export const GAME_CHIP_COLLAPSE_COUNT = 6;

const chipClass = (selected: boolean) =>
  cn(
    'h-8 rounded-full border px-3 text-xs font-medium whitespace-nowrap',
    selected
      ? 'border-blue-600 bg-blue-600 text-white shadow-sm'
      : 'border-gray-200 bg-white/90 text-gray-700 hover:bg-gray-50 dark:border-gray-700 dark:bg-gray-800/90 dark:text-gray-200 dark:hover:bg-gray-700',
  );

export interface GameChipBarProps {
  chips: GameChip[];
  selected: string;
  onSelect: (game: string) => void;
}

export const GameChipBar = memo(function GameChipBar({ chips, selected, onSelect }: GameChipBarProps) {
  const { t } = useI18n();
  const [expanded, setExpanded] = useState(false);
  if (chips.length < 2) return null;
  return (
    <div className="flex flex-col items-start gap-1.5">
      <div
        data-testid="game-chips"
        className={cn('flex flex-wrap gap-2 overflow-hidden', !expanded && 'max-h-[4.5rem]')}
      >
        <button
          type="button"
          aria-pressed={selected === ''}
          className={chipClass(selected === '')}
          onClick={() => onSelect('')}
        >
          {t.allGames}
        </button>
        {chips.map((chip) => (
          <button
            key={chip.game}
            type="button"
            title={chip.game}
            aria-pressed={selected === chip.game}
            className={chipClass(selected === chip.game)}
            onClick={() => onSelect(chip.game)}
          >
            {shortenChipLabel(chip.game)}({chip.count})
          </button>
        ))}
      </div>
      {chips.length > GAME_CHIP_COLLAPSE_COUNT && (
        <button
          type="button"
          className="text-xs font-medium text-blue-600 hover:underline dark:text-blue-400"
          onClick={() => setExpanded((x) => !x)}
        >
          {expanded ? `▲ ${t.collapse}` : `▼ ${t.expand} (${chips.length})`}
        </button>
      )}
    </div>
  );
});
