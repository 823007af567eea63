import { memo } from 'react';
import { cn } from '../../core/ui/cn';

export interface AutoRefreshCountdownProps {
  secondsRemaining: number;
  totalSeconds: number;
  isLoading: boolean;
}

export function countdownProgress(secondsRemaining: number, totalSeconds: number): number {
  return totalSeconds === 0 ? 0 : ((totalSeconds - secondsRemaining) / totalSeconds) * 100;
}

/** Time left before the list reloads by itself. */
export const AutoRefreshCountdown = memo(function AutoRefreshCountdown({
  secondsRemaining,
  totalSeconds,
  isLoading,
}: AutoRefreshCountdownProps) {
  const progress = isLoading ? 100 : countdownProgress(secondsRemaining, totalSeconds);
  return (
    <div
      role="timer"
      className="flex h-10 min-w-[120px] items-center gap-2 rounded-full border border-gray-200 bg-white/90 px-3 dark:border-gray-700 dark:bg-gray-800/90"
    >
      <div className="h-1 flex-1 overflow-hidden rounded-full bg-gray-200 dark:bg-gray-700">
        <div
          data-testid="countdown-fill"
          className={cn(
            'h-full rounded-full bg-gradient-to-r from-blue-500 to-purple-500 transition-[width] duration-1000 ease-linear',
            isLoading && 'animate-pulse',
          )}
          style={{ width: `${progress}%` }}
        />
      </div>
      <span className="w-9 text-right text-xs font-semibold text-gray-700 tabular-nums dark:text-gray-200">
        {isLoading ? '...' : `${secondsRemaining}s`}
      </span>
    </div>
  );
});
