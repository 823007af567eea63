import { useEffect, useId, useMemo } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { ChartIcon, CloseIcon, MapIcon } from '../list-controls/icons';
import { ModalFrame } from '../list-controls/modal-frame';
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

  // On the window, like the detail view's own listener, so one Escape closes both.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  const chart = useMemo(() => sessionCurveChart(session), [session]);
  const legend: LegendEntry[] = [{ label: t.realPlayers, swatch: 'blue' }];
  if (hasBots(session)) legend.push({ label: t.bots, swatch: 'amber' });

  return (
    <ModalFrame onBackdropClick={onClose} labelledBy={titleId} level="nested" className="max-w-lg">
      <div className="flex items-center gap-3 bg-gradient-to-r from-emerald-500 to-green-600 px-5 py-4 text-white">
        <MapIcon className="h-5 w-5" />
        <h2 id={titleId} className="min-w-0 flex-1 truncate text-lg font-semibold">{session.map_name}</h2>
        <button type="button" onClick={onClose} aria-label={t.close} title={t.close}
          className="rounded-lg p-1.5 text-white/85 hover:bg-white/20 hover:text-white">
          <CloseIcon className="h-5 w-5" />
        </button>
      </div>
      <div className="space-y-4 p-5">
        <div className="rounded-xl bg-gray-50 p-4 dark:bg-gray-900/40">
          <p className="text-sm text-gray-500 dark:text-gray-400">⏱️ {t.runtime}</p>
          <p className={cn('mt-1 text-2xl font-bold', isCurrentMap ? 'text-emerald-600 dark:text-emerald-400' : 'text-gray-900 dark:text-gray-100')}>
            {formatSessionDuration(session.duration_secs, t)}
          </p>
          {isCurrentMap && (
            <p className="mt-1 animate-pulse text-sm font-medium text-emerald-600 dark:text-emerald-400">● {t.serverRunning}</p>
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
    </ModalFrame>
  );
}
