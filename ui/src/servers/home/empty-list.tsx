import type { ReactNode } from 'react';

/** What an empty list shows in its place. */
export function EmptyList({
  icon,
  title,
  hint,
  children,
}: {
  icon: ReactNode;
  title: string;
  hint: string;
  children?: ReactNode;
}) {
  return (
    <div className="flex flex-col items-center gap-2 rounded-2xl border border-dashed border-gray-300 bg-white/60 px-6 py-14 text-center dark:border-gray-700 dark:bg-gray-800/40">
      {icon}
      <p className="text-lg font-semibold text-gray-800 dark:text-gray-100">{title}</p>
      <p className="text-sm text-gray-500 dark:text-gray-400">{hint}</p>
      {children}
    </div>
  );
}
