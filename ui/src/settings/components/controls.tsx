// Building blocks shared by the settings sub-tabs.
import { useId, type ReactNode } from 'react';
import { cn } from '../../core/ui/cn';

export const fieldClass =
  'h-10 w-full rounded-lg border border-gray-300 bg-white px-3 text-sm text-gray-900 placeholder:text-gray-400 focus:border-blue-500 focus:ring-2 focus:ring-blue-500/30 focus:outline-none dark:border-gray-600 dark:bg-gray-900/60 dark:text-gray-100 dark:placeholder:text-gray-500';

export const labelClass = 'mb-1.5 block text-sm font-medium text-gray-700 dark:text-gray-300';

export const hintClass = 'text-xs text-gray-500 dark:text-gray-400';

export function Section({
  title,
  icon,
  description,
  children,
}: {
  title: string;
  icon?: ReactNode;
  description?: string;
  children: ReactNode;
}) {
  const id = useId();
  return (
    <section
      aria-labelledby={id}
      className="flex flex-col gap-3 border-b border-gray-100 py-6 first:pt-0 last:border-b-0 last:pb-0 dark:border-gray-700/70"
    >
      <div>
        <h3 id={id} className="flex items-center gap-2 text-base font-semibold text-gray-900 dark:text-white">
          {icon && <span className="text-blue-500 dark:text-blue-400 [&_svg]:h-5 [&_svg]:w-5">{icon}</span>}
          {title}
        </h3>
        {description && <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">{description}</p>}
      </div>
      {children}
    </section>
  );
}

const SWITCH_TONES = {
  blue: 'bg-blue-600',
  violet: 'bg-violet-600',
} as const;

/** An on/off switch named by the text it stands beside. */
export function Switch({
  checked,
  onChange,
  labelledBy,
  tone = 'blue',
}: {
  checked: boolean;
  onChange: () => void;
  labelledBy: string;
  tone?: keyof typeof SWITCH_TONES;
}) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-labelledby={labelledBy}
      onClick={onChange}
      className={cn(
        'relative inline-flex h-6 w-11 shrink-0 items-center rounded-full transition-colors',
        checked ? SWITCH_TONES[tone] : 'bg-gray-300 dark:bg-gray-600',
      )}
    >
      <span
        aria-hidden="true"
        className={cn(
          'inline-block h-5 w-5 rounded-full bg-white shadow transition-transform',
          checked ? 'translate-x-5.5' : 'translate-x-0.5',
        )}
      />
    </button>
  );
}

/** A row of text with its switch at the end. */
export function SwitchRow({
  icon,
  title,
  description,
  checked,
  onChange,
  tone,
}: {
  icon?: ReactNode;
  title: string;
  description: string;
  checked: boolean;
  onChange: () => void;
  tone?: keyof typeof SWITCH_TONES;
}) {
  const id = useId();
  return (
    <div className="flex items-center justify-between gap-4 rounded-xl border border-gray-200 bg-gray-50/70 px-4 py-3 dark:border-gray-700 dark:bg-gray-900/40">
      <div className="flex min-w-0 items-center gap-3">
        {icon && (
          <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-lg bg-white text-gray-600 shadow-sm dark:bg-gray-800 dark:text-gray-300 [&_svg]:h-5 [&_svg]:w-5">
            {icon}
          </span>
        )}
        <div className="min-w-0">
          <p id={id} className="text-sm font-medium text-gray-900 dark:text-white">
            {title}
          </p>
          <p className="text-xs text-gray-500 dark:text-gray-400">{description}</p>
        </div>
      </div>
      <Switch checked={checked} onChange={onChange} labelledBy={id} tone={tone} />
    </div>
  );
}

/** One of a few choices shown as buttons; the chosen one carries `chosenClass`. */
export function ChoiceButton({
  chosen,
  chosenClass,
  onClick,
  children,
}: {
  chosen: boolean;
  chosenClass: string;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      aria-pressed={chosen}
      onClick={onClick}
      className={cn(
        'inline-flex h-10 items-center justify-center gap-2 rounded-lg border px-4 text-sm font-medium',
        chosen
          ? cn('border-transparent text-white shadow-sm', chosenClass)
          : 'border-gray-200 bg-white text-gray-700 hover:bg-gray-50 dark:border-gray-600 dark:bg-gray-800 dark:text-gray-200 dark:hover:bg-gray-700',
      )}
    >
      {children}
    </button>
  );
}
