// Offered after every saved rule: start monitoring now, or restart it to pick the rule up at once.
import type { Translations } from '../core/i18n/en';
import { Dialog } from '../core/ui/dialog';

export function StartPrompt({ t, monitoring, onLater, onConfirm }: {
  t: Translations;
  monitoring: boolean;
  onLater(): void;
  onConfirm(): void;
}) {
  return (
    <Dialog open title={monitoring ? t.monitorRestartPrompt : t.monitorStartPrompt}>
      <p className="text-sm text-gray-600 dark:text-gray-300">{t.monitorStartPromptDesc}</p>
      <div className="mt-5 flex justify-end gap-3">
        <button
          type="button"
          onClick={onLater}
          className="rounded-lg border border-gray-200 bg-white px-4 py-2 text-sm font-medium text-gray-700 hover:bg-gray-50 dark:border-gray-600 dark:bg-gray-800 dark:text-gray-200 dark:hover:bg-gray-700"
        >
          {t.monitorLater}
        </button>
        <button
          type="button"
          onClick={onConfirm}
          className="rounded-lg bg-emerald-600 px-4 py-2 text-sm font-medium text-white shadow-sm hover:bg-emerald-700"
        >
          {monitoring ? t.monitorRestart : t.monitorStart}
        </button>
      </div>
    </Dialog>
  );
}
