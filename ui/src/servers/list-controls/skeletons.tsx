// Outlines of a card and a row, shown while a list loads with nothing to show yet.
import { cn } from '../../core/ui/cn';
import { installSkeletonStyle } from './skeleton-style';

installSkeletonStyle();

function Bar({ className, delay }: { className: string; delay: number }) {
  return (
    <div
      aria-hidden="true"
      className={cn('animate-pulse rounded bg-gray-200 dark:bg-gray-700', className)}
      style={{ animationDelay: `${delay}s` }}
    />
  );
}

const steps = (count: number, step: number) =>
  Array.from({ length: count }, (_, i) => Math.round(i * step * 100) / 100);

export function ServerCardSkeleton() {
  return (
    <div
      data-testid="server-card-skeleton"
      className="overflow-hidden rounded-2xl border border-gray-200 bg-white shadow-tile dark:border-gray-700 dark:bg-gray-800"
    >
      <div className="skeleton-shimmer relative h-32 bg-gray-300 dark:bg-gray-700">
        <div className="absolute right-3 bottom-3 left-3 flex items-end justify-between">
          <Bar className="h-4 w-24 bg-white/40 dark:bg-white/15" delay={0} />
          <Bar className="h-4 w-12 bg-white/40 dark:bg-white/15" delay={0.1} />
        </div>
      </div>
      <div className="flex flex-col gap-3 p-4">
        <Bar className="h-5 w-3/4" delay={0} />
        <div className="flex gap-2">
          {steps(3, 0.1).map((delay, i) => (
            <Bar key={i} className={cn('h-3', i === 0 ? 'w-20' : i === 1 ? 'w-14' : 'w-10')} delay={delay} />
          ))}
        </div>
        <div className="flex gap-2">
          {steps(3, 0.15).map((delay, i) => (
            <Bar key={i} className="h-5 w-16 rounded-full" delay={delay} />
          ))}
        </div>
        <div className="flex gap-2 pt-1">
          {steps(3, 0.1).map((delay, i) => (
            <Bar key={i} className={cn('h-9 rounded-lg', i < 2 ? 'w-9' : 'flex-1')} delay={delay} />
          ))}
        </div>
      </div>
    </div>
  );
}

export function ServerRowSkeleton() {
  return (
    <div
      data-testid="server-row-skeleton"
      className="flex items-center gap-4 rounded-xl border border-gray-200 bg-white px-4 py-3 dark:border-gray-700 dark:bg-gray-800"
    >
      <div className="skeleton-shimmer h-12 w-16 shrink-0 rounded-lg bg-gray-300 dark:bg-gray-700" />
      <div className="flex-1 flex flex-col gap-2">
        <Bar className="h-4 w-48" delay={0} />
        <Bar className="h-3 w-32" delay={0.1} />
      </div>
      <Bar className="h-6 w-16 rounded-full" delay={0.2} />
      <div className="flex gap-2">
        {steps(3, 0.1).map((delay, i) => (
          <Bar key={i} className="h-8 w-8 rounded-lg" delay={0.3 + delay} />
        ))}
      </div>
    </div>
  );
}
