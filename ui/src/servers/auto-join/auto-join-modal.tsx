// Waits for free slots on one server and joins it through Steam as soon as enough are free.
import { useState } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { SETTINGS } from '../../core/settings/registry';
import { readSetting, writeSetting } from '../../core/settings/setting';
import { Button } from '../../core/ui/button';
import { Dialog, DialogHeader } from '../../core/ui/dialog';
import type { ServerRecord } from '../../core/records/server-record';
import { AutoJoinIcon, Spinner } from './auto-join-icons';
import {
  AUTO_JOIN_MAX_INTERVAL,
  AUTO_JOIN_MIN_INTERVAL,
  clampCheckInterval,
  clampMinSlots,
  MIN_SLOTS_HIGHEST,
  MIN_SLOTS_LOWEST,
} from './auto-join-settings';
import { autoJoinTarget } from './auto-join-target';
import { useAutoJoinWatch } from './use-auto-join-watch';

export interface AutoJoinModalProps {
  server: ServerRecord | Record<string, unknown>;
  onClose: () => void;
}

const fieldClass =
  'w-24 rounded-lg border border-gray-300 bg-white px-3 py-2 text-sm text-gray-900 focus:border-cyan-500 focus:outline-none dark:border-gray-600 dark:bg-gray-700 dark:text-white';

export function AutoJoinModal({ server, onClose }: AutoJoinModalProps) {
  const { t } = useI18n();
  // Read once when the dialog opens, as the record stood then.
  const [target] = useState(() => autoJoinTarget(server));
  const [minSlots, setMinSlots] = useState(() => readSetting(SETTINGS.autoJoinMinSlots));
  const [interval, setIntervalSeconds] = useState(() => readSetting(SETTINGS.autoJoinCheckInterval));
  const watch = useAutoJoinWatch(target, t, onClose);

  const startWatching = () => {
    // One console line when storage refuses, not two.
    if (writeSetting(SETTINGS.autoJoinMinSlots, minSlots)) writeSetting(SETTINGS.autoJoinCheckInterval, interval);
    watch.start(minSlots, interval);
  };

  const { players, slots } = watch;
  return (
    <Dialog
      backdropTestId="auto-join-backdrop"
      layer="watch"
      width="md"
      labelledBy="auto-join-title"
      onBackdropClick={onClose}
      onEscape={onClose}
      isolateClicks
    >
      <DialogHeader
        tone="cyan"
        titleId="auto-join-title"
        title={t.autoJoinTitle}
        subtitle={<span className="block max-w-[250px] truncate">{target.title}</span>}
        icon={<AutoJoinIcon className="h-6 w-6 shrink-0" />}
        onClose={onClose}
        closeLabel={t.cancel}
      />

      <div className="flex flex-col gap-4 px-5 py-5 text-sm text-gray-700 dark:text-gray-200">
        {watch.watching ? (
          <div className="rounded-xl border border-blue-200 bg-blue-50 p-4 dark:border-blue-500/30 dark:bg-blue-500/10">
            <div className="flex items-center gap-2 font-medium text-blue-700 dark:text-blue-300">
              <Spinner />
              <span data-testid="auto-join-status">{watch.status || t.autoJoinMonitoring}</span>
              {watch.fromLiveQuery && (
                <span className="rounded bg-emerald-500 px-1.5 py-0.5 text-[10px] font-bold text-white">A2S</span>
              )}
            </div>
            <div className="mt-2 flex justify-between text-xs text-gray-600 dark:text-gray-300">
              <span data-testid="auto-join-counts">
                {t.autoJoinCurrentPlayers}: {players}/{slots} ({t.autoJoinRemaining} {slots - players})
              </span>
              <span>
                {t.autoJoinNextCheck}: {watch.countdown}
                {t.autoJoinSeconds}
              </span>
            </div>
          </div>
        ) : (
          <>
            <label className="flex items-center justify-between gap-3">
              <span>{t.autoJoinMinSlots}</span>
              <span className="flex items-center gap-2">
                <input
                  type="number"
                  min={MIN_SLOTS_LOWEST}
                  max={MIN_SLOTS_HIGHEST}
                  value={minSlots}
                  onChange={(e) => setMinSlots(clampMinSlots(e.target.value))}
                  className={fieldClass}
                />
                <span className="w-10 text-gray-500 dark:text-gray-400">{t.autoJoinSlots}</span>
              </span>
            </label>
            <label className="flex items-center justify-between gap-3">
              <span>{t.autoJoinCheckInterval}</span>
              <span className="flex items-center gap-2">
                <input
                  type="number"
                  min={AUTO_JOIN_MIN_INTERVAL}
                  max={AUTO_JOIN_MAX_INTERVAL}
                  step={1}
                  value={interval}
                  onChange={(e) => setIntervalSeconds(clampCheckInterval(e.target.value))}
                  className={fieldClass}
                />
                <span className="w-10 text-gray-500 dark:text-gray-400">{t.autoJoinSeconds}</span>
              </span>
            </label>
            <p
              data-testid="auto-join-hint"
              className="rounded-lg bg-gray-50 px-3 py-2 text-xs text-gray-600 dark:bg-gray-700/50 dark:text-gray-300"
            >
              💡 <strong>{t.autoJoinTrigger}:</strong> {t.autoJoinTriggerDesc} <strong>{slots}</strong> -{' '}
              <strong>{minSlots}</strong> = <strong>{Math.max(0, slots - minSlots)}</strong>
            </p>
          </>
        )}

        <div className="flex justify-end gap-3 pt-1">
          <Button variant="secondary" onClick={onClose}>
            {t.cancel}
          </Button>
          {watch.watching ? (
            <Button variant="danger" onClick={watch.stop}>
              {t.autoJoinStop}
            </Button>
          ) : (
            <Button onClick={startWatching} className="bg-linear-to-r from-cyan-500 to-blue-600 hover:brightness-110">
              {t.autoJoinStart}
            </Button>
          )}
        </div>
      </div>
    </Dialog>
  );
}
