import type { LoadBand } from '../../core/records/server-derived';

export const LOAD_BAR_CLASS: Record<LoadBand, string> = {
  high: 'from-green-400 to-emerald-500',
  medium: 'from-yellow-400 to-orange-500',
  low: 'from-blue-400 to-cyan-500',
  empty: 'from-gray-300 to-gray-400',
};

export const LOAD_TEXT_CLASS: Record<LoadBand, string> = {
  high: 'text-green-600 dark:text-green-400',
  medium: 'text-yellow-600 dark:text-yellow-400',
  low: 'text-blue-600 dark:text-blue-400',
  empty: 'text-gray-500 dark:text-gray-400',
};
