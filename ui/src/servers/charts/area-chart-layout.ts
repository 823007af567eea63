// Where everything of an area chart goes, in CSS pixels, computed apart from any canvas:
//
//   const layout = layoutAreaChart({ width: 600, height: 160, left: 40, labels, series, gridSuffix: '', gridFont });
//   layout.grid[0].label;   // the largest value, on the top line

export const CHART_HEIGHT = 160;
export const CHART_TOP = 20;
export const CHART_RIGHT = 20;
/** Bottom margin 30 plus top margin 20. */
const VERTICAL_MARGINS = 50;
const GRID_STEPS = 5;
const MAX_X_LABELS = 6;

export interface ChartSeries {
  values: readonly number[];
  stroke: string;
  fill: string;
  /** A series that is not drawn still sets the scale. */
  drawn: boolean;
}

export interface AreaChartData {
  /** One label per point; the point count is their number. */
  labels: readonly string[];
  /** In drawing order. */
  series: readonly ChartSeries[];
  left: number;
  gridSuffix: string;
  gridFont: string;
}

export interface Point {
  x: number;
  y: number;
}

/** A grid line's stroke, on whole device pixels: its centre, ends and width in CSS pixels. */
export interface GridStroke {
  y: number;
  x1: number;
  x2: number;
  width: number;
}

export interface AreaChartLayout {
  width: number;
  height: number;
  max: number;
  /** `y` is where the line belongs (its label's place); `stroke` is where it is drawn. */
  grid: { y: number; x1: number; x2: number; label: string; stroke: GridStroke }[];
  gridLabelX: number;
  xLabels: { x: number; text: string }[];
  xLabelY: number;
  areas: { stroke: string; fill: string; line: Point[]; closing: [Point, Point] }[];
}

/**
 * A 1 px line centred on a pixel edge is smeared over two rows at half strength: the stroke is
 * moved to the nearest centre of whole device pixels, at least one of them wide.
 */
export function gridStroke(y: number, x1: number, x2: number, ratio: number): GridStroke {
  const r = ratio > 0 && Number.isFinite(ratio) ? ratio : 1;
  const devicePixels = Math.max(1, Math.round(r));
  const top = Math.round(y * r - devicePixels / 2);
  return {
    y: (top + devicePixels / 2) / r,
    x1: Math.round(x1 * r) / r,
    x2: Math.round(x2 * r) / r,
    width: devicePixels / r,
  };
}

/** `ratio`: device pixels per CSS pixel, which the grid's strokes are fitted to (1 when left out). */
export function layoutAreaChart(
  data: AreaChartData & { width: number; height: number; ratio?: number },
): AreaChartLayout {
  const { width, height, left, labels, series, ratio = 1 } = data;
  const plotWidth = width - left - CHART_RIGHT;
  const plotHeight = height - VERTICAL_MARGINS;
  const n = labels.length;
  const max = series.reduce((m, s) => s.values.reduce((a, v) => (v > a ? v : a), m), 1);
  const xAt = (i: number) => left + (plotWidth * i) / (n > 1 ? n - 1 : 1);
  const yAt = (v: number) => CHART_TOP + plotHeight - (plotHeight * v) / max;

  const grid = Array.from({ length: GRID_STEPS + 1 }, (_, k) => {
    const y = CHART_TOP + (plotHeight * k) / GRID_STEPS;
    const x2 = width - CHART_RIGHT;
    return {
      y,
      x1: left,
      x2,
      label: `${Math.round(max - (max * k) / GRID_STEPS)}${data.gridSuffix}`,
      stroke: gridStroke(y, left, x2, ratio),
    };
  });

  const xLabels: AreaChartLayout['xLabels'] = [];
  if (n > 0) {
    const step = Math.max(1, Math.floor(n / Math.min(MAX_X_LABELS, n)));
    for (let i = 0; i < n; i += step) xLabels.push({ x: xAt(i), text: labels[i] });
  }

  const baseline = CHART_TOP + plotHeight;
  const areas = series
    .filter((s) => s.drawn && s.values.length >= 2)
    .map((s) => ({
      stroke: s.stroke,
      fill: s.fill,
      line: s.values.map((v, i) => ({ x: xAt(i), y: yAt(Number.isFinite(v) ? v : 0) })),
      closing: [
        { x: left + plotWidth, y: baseline },
        { x: left, y: baseline },
      ] as [Point, Point],
    }));

  return { width, height, max, grid, gridLabelX: left - 5, xLabels, xLabelY: height - 8, areas };
}
