import { useEffect, useRef } from 'react';
import type { AreaChartData } from './area-chart-layout';
import { renderAreaChart } from './draw-area-chart';

/** Redrawn when its data changes, not when its box is resized. */
export function AreaChart({ data, label }: { data: AreaChartData; label: string }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    if (canvas.current) renderAreaChart(canvas.current, data);
  }, [data]);
  return <canvas ref={canvas} role="img" aria-label={label} className="block h-40 w-full" />;
}
