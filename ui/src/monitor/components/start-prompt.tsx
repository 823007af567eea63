// Offered after every saved rule: start monitoring now, or restart it to pick the rule up at once.
import { useId } from 'react';
import type { Translations } from '../../core/i18n/en';
import { Button } from '../../core/ui/button';
import { Dialog } from '../../core/ui/dialog';

export function StartPrompt({
  t,
  monitoring,
  onLater,
  onConfirm,
}: {
  t: Translations;
  monitoring: boolean;
  onLater(): void;
  onConfirm(): void;
}) {
  const titleId = useId();
  return (
    <Dialog labelledBy={titleId} width="md">
      <h2 id={titleId} className="px-5 pt-5 text-lg font-semibold text-gray-900 dark:text-white">
        {monitoring ? t.monitorRestartPrompt : t.monitorStartPrompt}
      </h2>
      <div className="px-5 pt-3 pb-5">
        <p className="text-sm text-gray-600 dark:text-gray-300">{t.monitorStartPromptDesc}</p>
        <div className="mt-5 flex justify-end gap-3">
          <Button variant="secondary" onClick={onLater}>
            {t.monitorLater}
          </Button>
          <Button variant="success" onClick={onConfirm}>
            {monitoring ? t.monitorRestart : t.monitorStart}
          </Button>
        </div>
      </div>
    </Dialog>
  );
}
