// Monitoring on and off from anywhere on the long page.
import { useRef } from 'react';
import type { Translations } from '../../core/i18n/en';
import { useToastClearance } from '../../core/toast/toast-clearance';
import { cn } from '../../core/ui/cn';
import { MonitorIcons } from './monitor-icons';
import type { Monitoring } from '../hooks/use-monitoring';

export function FloatingToggle({
  t,
  monitoring,
  canStart,
}: {
  t: Translations;
  monitoring: Monitoring;
  canStart: boolean;
}) {
  const on = monitoring.enabled;
  const button = useRef<HTMLButtonElement>(null);
  // Always shown, so no toast may lie over it.
  useToastClearance(button);
  return (
    <button
      ref={button}
      type="button"
      data-testid="monitor-floating-toggle"
      onClick={monitoring.toggleMonitoring}
      disabled={!canStart}
      className={cn(
        'pointer-events-auto relative inline-flex h-12 items-center gap-2 rounded-full px-5 text-sm font-semibold text-white shadow-lg ring-1 ring-black/5 disabled:cursor-not-allowed disabled:opacity-50',
        on ? 'bg-red-600 hover:bg-red-700' : 'bg-linear-to-r from-emerald-500 to-emerald-600 hover:brightness-110',
      )}
    >
      {on && (
        <span className="absolute -top-0.5 -right-0.5 flex h-3.5 w-3.5">
          <span className="absolute inline-flex h-full w-full animate-ping rounded-full bg-red-300 opacity-75" />
          <span className="relative inline-flex h-3.5 w-3.5 rounded-full border-2 border-white bg-red-400" />
        </span>
      )}
      {on ? <MonitorIcons.Stop /> : <MonitorIcons.Play />}
      <span>{on ? t.monitorStop : t.monitorStart}</span>
      {on && monitoring.countdown > 0 && (
        <span className="rounded-full bg-white/20 px-2 py-0.5 text-xs tabular-nums">{monitoring.countdown}s</span>
      )}
    </button>
  );
}
