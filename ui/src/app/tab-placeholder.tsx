import { useI18n } from '../core/i18n/i18n-provider';
import { TABS, type TabId } from './tabs';

/** Stands in for a tab page until its feature is attached. */
export function TabPlaceholder({ tab }: { tab: TabId }) {
  const { t } = useI18n();
  const entry = TABS.find((e) => e.id === tab) ?? TABS[0];
  return (
    <section
      data-tab-placeholder={tab}
      className="mx-auto flex w-full max-w-[80rem] flex-1 items-center justify-center px-6 py-16"
    >
      <div className="flex flex-col items-center gap-4 rounded-2xl border border-dashed border-gray-300 bg-white/50 px-16 py-12 text-gray-500 dark:border-gray-700 dark:bg-gray-800/40 dark:text-gray-400">
        <span className="flex h-14 w-14 items-center justify-center rounded-2xl bg-gray-100 text-gray-500 dark:bg-gray-800 dark:text-gray-300 [&_svg]:h-7 [&_svg]:w-7">
          <entry.Icon />
        </span>
        <h2 className="text-lg font-semibold text-gray-700 dark:text-gray-200">{t[entry.labelKey]}</h2>
      </div>
    </section>
  );
}
