import { useId, useMemo } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { Dialog, DialogHeader } from '../../core/ui/dialog';
import { ChartIcon, MapIcon } from '../list-controls/icons';
import type { MapSession } from '../../core/records/server-answers';
import { AreaChart } from './area-chart';
import { ChartLegend, type LegendEntry } from './chart-legend';
import { hasBots, sessionCurveChart } from './chart-data';
import { formatLocalClock, formatLocalDateTime } from './format-date';
import { formatSessionDuration } from './format-duration';

export interface MapSessionModalProps {
  session: MapSession;
  isCurrentMap: boolean;
  onClose: () => void;
}

export function MapSessionModal({ session, isCurrentMap, onClose }: MapSessionModalProps) {
  const { t, language } = useI18n();
  const titleId = useId();

  const chart = useMemo(() => sessionCurveChart(session), [session]);
  const legend: LegendEntry[] = [{ label: t.realPlayers, swatch: 'blue' }];
  if (hasBots(session)) legend.push({ label: t.bots, swatch: 'amber' });

  return (
    // Its Escape closes the detail view beneath too, which listens on the whole window.
    <Dialog onBackdropClick={onClose} onEscape={onClose} labelledBy={titleId} layer="nested" width="lg">
      <DialogHeader
        tone="emerald"
        titleId={titleId}
        title={session.map_name}
        icon={<MapIcon className="h-5 w-5" />}
        onClose={onClose}
        closeLabel={t.cancel}
      />
      <div className="flex flex-col gap-4 p-5">
        <div className="rounded-xl bg-gray-50 p-4 dark:bg-gray-900/40">
          <p className="text-sm text-gray-500 dark:text-gray-400">⏱️ {t.runtime}</p>
          <p
            className={cn(
              'mt-1 text-2xl font-bold',
              isCurrentMap ? 'text-emerald-600 dark:text-emerald-400' : 'text-gray-900 dark:text-gray-100',
            )}
          >
            {formatSessionDuration(session.duration_secs, t)}
          </p>
          {isCurrentMap && (
            <p className="mt-1 animate-pulse text-sm font-medium text-emerald-600 dark:text-emerald-400">
              ● {t.serverRunning}
            </p>
          )}
        </div>
        {session.player_history.length > 0 ? (
          <div>
            <h3 className="mb-2 flex items-center gap-2 text-sm font-semibold text-gray-800 dark:text-gray-100">
              <ChartIcon className="text-blue-500" />
              {t.playerCountCurve}
            </h3>
            <div className="rounded-xl bg-gray-50 p-3 dark:bg-gray-900/40">
              <AreaChart data={chart} label={t.playerCountCurve} />
              <ChartLegend entries={legend} />
            </div>
          </div>
        ) : (
          <p className="py-6 text-center text-sm text-gray-500 dark:text-gray-400">{t.noPlayerCurveData}</p>
        )}
        <p className="text-center text-xs text-gray-500 tabular-nums dark:text-gray-400">
          {formatLocalDateTime(session.start_time, language)} ~{' '}
          {isCurrentMap ? `${t.serverRunning}...` : formatLocalClock(session.end_time, language)}
        </p>
      </div>
    </Dialog>
  );
}
