import { CHART_HEIGHT, layoutAreaChart, type AreaChartData, type AreaChartLayout } from './area-chart-layout';

const GRID_COLOUR = '#e5e7eb';
const LABEL_COLOUR = '#6b7280';
const X_LABEL_FONT = '10px sans-serif';

export type ChartContext = Pick<
  CanvasRenderingContext2D,
  | 'setTransform'
  | 'clearRect'
  | 'beginPath'
  | 'moveTo'
  | 'lineTo'
  | 'closePath'
  | 'stroke'
  | 'fill'
  | 'fillText'
  | 'strokeStyle'
  | 'fillStyle'
  | 'lineWidth'
  | 'lineJoin'
  | 'lineCap'
  | 'font'
  | 'textAlign'
>;

export function drawAreaChart(ctx: ChartContext, layout: AreaChartLayout, gridFont: string): void {
  ctx.clearRect(0, 0, layout.width, layout.height);

  ctx.strokeStyle = GRID_COLOUR;
  // Square ends, so a line stops on the pixel its layout ends it on.
  ctx.lineCap = 'butt';
  ctx.fillStyle = LABEL_COLOUR;
  ctx.font = gridFont;
  ctx.textAlign = 'right';
  for (const line of layout.grid) {
    ctx.beginPath();
    ctx.lineWidth = line.stroke.width;
    ctx.moveTo(line.stroke.x1, line.stroke.y);
    ctx.lineTo(line.stroke.x2, line.stroke.y);
    ctx.stroke();
    ctx.fillText(line.label, layout.gridLabelX, line.y + 4);
  }

  ctx.font = X_LABEL_FONT;
  ctx.textAlign = 'center';
  for (const label of layout.xLabels) ctx.fillText(label.text, label.x, layout.xLabelY);

  for (const area of layout.areas) {
    ctx.beginPath();
    area.line.forEach((p, i) => (i === 0 ? ctx.moveTo(p.x, p.y) : ctx.lineTo(p.x, p.y)));
    ctx.strokeStyle = area.stroke;
    ctx.lineWidth = 2;
    ctx.lineJoin = 'round';
    ctx.lineCap = 'round';
    ctx.stroke();
    for (const p of area.closing) ctx.lineTo(p.x, p.y);
    ctx.closePath();
    ctx.fillStyle = area.fill;
    ctx.fill();
  }
}

/**
 * Draws the chart at the canvas's shown size, sharp on any pixel density. A web view without
 * canvas support, or a canvas not laid out yet, gets nothing.
 */
export function renderAreaChart(
  canvas: HTMLCanvasElement,
  data: AreaChartData,
  ratio = window.devicePixelRatio || 1,
): void {
  // A canvas the engine keeps in memory and draws on the CPU: its GPU canvas would compile its
  // shaders on the page's thread at the first chart, which on a software GL stalls the dialog.
  const ctx = canvas.getContext?.('2d', { willReadFrequently: true });
  if (!ctx) return;
  const box = canvas.getBoundingClientRect();
  const width = box.width;
  const height = box.height || CHART_HEIGHT;
  if (!(width > 0)) return;
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  drawAreaChart(ctx, layoutAreaChart({ ...data, width, height, ratio }), data.gridFont);
}
