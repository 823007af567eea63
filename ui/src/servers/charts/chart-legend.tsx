import { cn } from '../../core/ui/cn';

export interface LegendEntry {
  label: string;
  swatch: 'blue' | 'amber';
}

const SWATCHES = { blue: 'bg-blue-500', amber: 'bg-amber-500' };

export function ChartLegend({ entries }: { entries: LegendEntry[] }) {
  return (
    <ul className="mt-2 flex items-center justify-center gap-4 text-xs text-gray-600 dark:text-gray-400">
      {entries.map((entry) => (
        <li key={entry.label} className="flex items-center gap-1.5">
          <span aria-hidden="true" className={cn('h-2.5 w-2.5 rounded-sm', SWATCHES[entry.swatch])} />
          {entry.label}
        </li>
      ))}
    </ul>
  );
}
