// Small building blocks shared by the monitor page's panels and the rule editor.
import type { ReactNode } from 'react';
import { cn } from '../../core/ui/cn';

export function Panel({ children, className, testId }: { children: ReactNode; className?: string; testId?: string }) {
  return (
    <section
      data-testid={testId}
      className={cn(
        'rounded-2xl border border-gray-200/80 bg-white/95 p-5 shadow-sm dark:border-gray-700/70 dark:bg-gray-800/95',
        className,
      )}
    >
      {children}
    </section>
  );
}

export function PanelHeading({
  icon,
  title,
  count,
  children,
}: {
  icon?: ReactNode;
  title: string;
  count?: number;
  children?: ReactNode;
}) {
  return (
    <div className="mb-4 flex flex-wrap items-center justify-between gap-3">
      <h2 className="flex items-center gap-2 text-base font-semibold text-gray-900 dark:text-white">
        {icon && <span className="text-gray-500 dark:text-gray-400">{icon}</span>}
        <span>{title}</span>
        {count !== undefined && <span className="font-normal text-gray-500 dark:text-gray-400">({count})</span>}
      </h2>
      {children}
    </div>
  );
}

export function Switch({
  checked,
  onChange,
  label,
  disabled = false,
}: {
  checked: boolean;
  onChange: () => void;
  label: string;
  disabled?: boolean;
}) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      title={label}
      disabled={disabled}
      onClick={onChange}
      className={cn(
        'relative inline-flex h-6 w-11 shrink-0 items-center rounded-full disabled:cursor-not-allowed disabled:opacity-50',
        checked ? 'bg-blue-600' : 'bg-gray-300 dark:bg-gray-600',
      )}
    >
      <span
        className={cn(
          'inline-block h-5 w-5 rounded-full bg-white shadow transition-transform',
          checked ? 'translate-x-5.5' : 'translate-x-0.5',
        )}
      />
    </button>
  );
}

export function Chip({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <span
      className={cn(
        'inline-flex max-w-full items-center gap-1 rounded-full bg-blue-50 px-2.5 py-0.5 font-mono text-xs text-blue-700 dark:bg-blue-500/15 dark:text-blue-300',
        className,
      )}
    >
      {children}
    </span>
  );
}

export function EmptyState({ title, text, icon }: { title?: string; text: string; icon?: ReactNode }) {
  return (
    <div className="flex flex-col items-center gap-2 rounded-xl border border-dashed border-gray-300 bg-gray-50/60 px-6 py-8 text-center dark:border-gray-700 dark:bg-gray-900/30">
      {icon && <span className="text-gray-400 dark:text-gray-500">{icon}</span>}
      {title && <p className="font-semibold text-gray-800 dark:text-gray-100">{title}</p>}
      <p className="max-w-md text-sm text-gray-500 dark:text-gray-400">{text}</p>
    </div>
  );
}

export const fieldClass =
  'w-full rounded-lg border border-gray-300 bg-white px-3 py-2 text-sm text-gray-900 placeholder:text-gray-400 focus:border-blue-500 focus:ring-2 focus:ring-blue-500/20 focus:outline-none dark:border-gray-600 dark:bg-gray-900/60 dark:text-white dark:placeholder:text-gray-500';

export const selectClass = `${fieldClass} cursor-pointer`;

export const labelClass = 'mb-1.5 block text-sm font-medium text-gray-700 dark:text-gray-200';

export const hintClass = 'text-xs text-gray-500 dark:text-gray-400';

/** The server facts shown on a row: map and players. */
export function ServerFacts({
  map,
  players,
  maxPlayers,
  children,
}: {
  map: string;
  players: number;
  maxPlayers: number;
  children?: ReactNode;
}) {
  return (
    <div className="flex flex-wrap items-center gap-x-3 gap-y-1 text-xs text-gray-600 dark:text-gray-300">
      <span className="truncate">🗺️ {map}</span>
      <span className="tabular-nums">
        👥 {players}/{maxPlayers}
      </span>
      {children}
    </div>
  );
}
