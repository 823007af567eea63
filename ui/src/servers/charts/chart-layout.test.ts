import { describe, expect, it, vi } from 'vitest';
import type { MapSession, PlayerCountPoint } from '../../core/records/server-answers';
import { gridStroke, layoutAreaChart, type AreaChartData, type ChartSeries } from './area-chart-layout';
import { latencyChart, playerCountChart, sessionCurveChart } from './chart-data';
import { drawAreaChart, renderAreaChart, type ChartContext } from './draw-area-chart';

const W = 420;
const H = 160;
const PW = W - 40 - 20;
const PH = H - 50;

const plain = (values: number[], drawn = true): ChartSeries => ({ values, stroke: '#000', fill: '#111', drawn });
const chart = (values: number[][], extra: Partial<AreaChartData> = {}): AreaChartData => ({
  labels: values[0].map((_, i) => `p${i}`),
  series: values.map((v) => plain(v)),
  left: 40,
  gridSuffix: '',
  gridFont: '11px sans-serif',
  ...extra,
});
const layout = (data: AreaChartData) => layoutAreaChart({ ...data, width: W, height: H });

describe('area chart layout', () => {
  it.each<[number, number[]]>([
    [1, [0]],
    [5, [0, 1, 2, 3, 4]],
    [6, [0, 1, 2, 3, 4, 5]],
    [13, [0, 2, 4, 6, 8, 10, 12]],
    [48, [0, 8, 16, 24, 32, 40]],
    [100, [0, 16, 32, 48, 64, 80, 96]],
  ])('%i points are labelled at %j', (n, labelled) => {
    const result = layout(chart([Array.from({ length: n }, () => 3)]));
    expect(result.xLabels.map((l) => l.text)).toEqual(labelled.map((i) => `p${i}`));
    expect(result.xLabels.map((l) => l.x)).toEqual(labelled.map((i) => 40 + (PW * i) / (n > 1 ? n - 1 : 1)));
    expect(result.xLabelY).toBe(H - 8);
  });

  it.each<[string, number[][], string[]]>([
    ['values all 0 still scale to 1', [[0, 0, 0]], ['1', '1', '1', '0', '0', '0']],
    [
      'the largest of both series sets the top',
      [
        [3, 10],
        [25, 4],
      ],
      ['25', '20', '15', '10', '5', '0'],
    ],
    ['labels are rounded', [[7]], ['7', '6', '4', '3', '1', '0']],
  ])('grid: %s', (_name, values, labels) => {
    const result = layout(chart(values));
    expect(result.grid.map((g) => g.label)).toEqual(labels);
    expect(result.grid.map((g) => g.y)).toEqual([0, 1, 2, 3, 4, 5].map((k) => 20 + (PH * k) / 5));
    expect(result.grid.every((g) => g.x1 === 40 && g.x2 === W - 20)).toBe(true);
    expect(result.gridLabelX).toBe(35);
  });

  it('draws one point as grid and label only, no line', () => {
    const result = layout(chart([[8]]));
    expect(result.max).toBe(8);
    expect(result.grid).toHaveLength(6);
    expect(result.areas).toEqual([]);
    expect(result.xLabels).toEqual([{ x: 40, text: 'p0' }]);
  });

  it('runs the line across the plot and closes it along the bottom', () => {
    const [area] = layout(chart([[0, 5, 10]])).areas;
    expect(area.line).toEqual([
      { x: 40, y: 20 + PH },
      { x: 40 + PW / 2, y: 20 + PH / 2 },
      { x: 40 + PW, y: 20 },
    ]);
    expect(area.closing).toEqual([
      { x: 40 + PW, y: 20 + PH },
      { x: 40, y: 20 + PH },
    ]);
  });

  it('leaves out a series that is not drawn, yet scales by it', () => {
    const data = chart([[1, 2]], { series: [plain([40, 40], false), plain([1, 2])] });
    const result = layout(data);
    expect(result.areas).toHaveLength(1);
    expect(result.max).toBe(40);
  });
});

const point = (timestamp: string, players: number, bots = 0): PlayerCountPoint => ({ timestamp, players, bots });

describe('the three charts', () => {
  const points = [point('2026-03-07T08:05:00Z', 4), point('2026-03-08T09:30:00Z', 6), point('2026-03-09T23:59:00Z', 2)];

  it('draws the bots of the player count only when there are any', () => {
    const without = layout(playerCountChart(points, '24h', 'UTC'));
    expect(without.areas.map((a) => a.stroke)).toEqual(['#3b82f6']);
    const withBots = layout(
      playerCountChart([...points.slice(0, 2), point('2026-03-09T23:59:00Z', 2, 1)], '24h', 'UTC'),
    );
    expect(withBots.areas.map((a) => [a.stroke, a.fill])).toEqual([
      ['#f59e0b', 'rgba(245, 158, 11, 0.15)'],
      ['#3b82f6', 'rgba(59, 130, 246, 0.2)'],
    ]);
  });

  it.each([
    ['6h', ['08:05', '09:30', '23:59']],
    ['24h', ['08:05', '09:30', '23:59']],
    ['7d', ['3月7日', '3月8日', '3月9日']],
    ['30d', ['3月7日', '3月8日', '3月9日']],
  ])('labels %s points with %j', (period, labels) => {
    expect(playerCountChart(points, period, 'UTC').labels).toEqual(labels);
  });

  const session = (history: number[], bots?: number[]): MapSession => ({
    map_name: 'de_mirage',
    start_time: '2026-03-07T08:00:00Z',
    end_time: '2026-03-07T08:10:00Z',
    duration_secs: 600,
    avg_players: 3,
    player_history: history,
    ...(bots ? { bot_history: bots } : {}),
  });

  it.each<[string, MapSession, string[], string[]]>([
    ['samples spread over the session', session([1, 2, 3]), ['08:00', '08:05', '08:10'], ['#3b82f6']],
    ['one sample sits at the end', session([4]), ['08:10'], []],
    ['bots with a value are drawn first', session([1, 2], [0, 1]), ['08:00', '08:10'], ['#f59e0b', '#3b82f6']],
    ['bots all 0 are not drawn', session([1, 2], [0, 0]), ['08:00', '08:10'], ['#3b82f6']],
  ])('session curve: %s', (_name, s, labels, strokes) => {
    const data = sessionCurveChart(s, 'UTC');
    expect(data.labels).toEqual(labels);
    expect(layout(data).areas.map((a) => a.stroke)).toEqual(strokes);
  });

  it('draws both latencies, max first, with "ms" on a wider margin', () => {
    const stats = [0, 1].map((i) => ({
      timestamp: 1772870400 + i * 3600,
      query_count: 1,
      success_count: 1,
      avg_latency: 20,
      max_latency: 80,
    }));
    const data = latencyChart(stats, 'UTC');
    const result = layout(data);
    expect(result.areas.map((a) => a.stroke)).toEqual(['#f59e0b', '#3b82f6']);
    expect(result.grid[0]).toMatchObject({ x1: 50, label: '80ms' });
    expect(result.gridLabelX).toBe(45);
    expect(data.gridFont).toBe('10px sans-serif');
    expect(data.labels).toEqual([
      new Intl.DateTimeFormat(undefined, { hour: '2-digit', minute: '2-digit', timeZone: 'UTC' }).format(
        new Date('2026-03-07T08:00:00Z'),
      ),
      new Intl.DateTimeFormat(undefined, { hour: '2-digit', minute: '2-digit', timeZone: 'UTC' }).format(
        new Date('2026-03-07T09:00:00Z'),
      ),
    ]);
  });
});

describe('grid strokes on whole device pixels', () => {
  it.each<[number, number, number, number]>([
    // ratio, line at, drawn at, width (CSS pixels)
    [1, 20, 20.5, 1],
    [1, 42.4, 42.5, 1],
    [2, 20, 20, 1],
    [2, 42.3, 42.5, 1],
    [1.5, 42, 42, 4 / 3],
    [1.25, 42, 42, 0.8],
    [3, 20, 60.5 / 3, 1],
  ])('at ratio %d a line at %d is drawn at %d, %d wide', (ratio, y, at, width) => {
    const stroke = gridStroke(y, 40, 400, ratio);
    expect(stroke.y).toBeCloseTo(at, 9);
    expect(stroke.width).toBeCloseTo(width, 9);
  });

  it.each([1, 1.25, 1.5, 1.75, 2, 2.5, 3])(
    'at ratio %d every line covers whole device pixels near its place',
    (ratio) => {
      for (const width of [300, 420.5, 613.3]) {
        const { grid } = layoutAreaChart({ ...chart([[3, 9]]), width, height: H, ratio });
        for (const line of grid) {
          const { y, x1, x2, width: lineWidth } = line.stroke;
          const edges = [(y - lineWidth / 2) * ratio, (y + lineWidth / 2) * ratio, x1 * ratio, x2 * ratio];
          expect(edges.map((e) => Math.abs(e - Math.round(e)) < 1e-9)).toEqual([true, true, true, true]);
          expect(lineWidth * ratio).toBe(Math.max(1, Math.round(ratio)));
          expect(Math.abs(y - line.y) * ratio).toBeLessThanOrEqual(0.5 + 1e-9);
          expect(Math.abs(x1 - line.x1) * ratio).toBeLessThanOrEqual(0.5 + 1e-9);
          expect(Math.abs(x2 - line.x2) * ratio).toBeLessThanOrEqual(0.5 + 1e-9);
        }
      }
    },
  );
});

/** Records the calls a chart makes on its 2D context. */
function recordingContext() {
  const calls: string[] = [];
  const ctx = new Proxy({} as Record<string, unknown>, {
    get:
      (_t, name: string) =>
      (...args: unknown[]) =>
        calls.push(`${name}(${args.join(',')})`),
    set: (_t, name: string, value) => {
      calls.push(`${name}=${value}`);
      return true;
    },
  });
  return { ctx: ctx as unknown as ChartContext & CanvasRenderingContext2D, calls };
}

describe('drawing', () => {
  it('draws grid, labels and areas in that order, strokes before fills', () => {
    const { ctx, calls } = recordingContext();
    drawAreaChart(ctx, layout(chart([[1, 3]])), '11px sans-serif');
    const names = calls.map((c) => c.replace(/[(=].*/, ''));
    expect(names.filter((n) => n === 'stroke')).toHaveLength(7);
    expect(names.filter((n) => n === 'fill')).toHaveLength(1);
    expect(calls.indexOf('fill()')).toBeGreaterThan(calls.lastIndexOf('stroke()'));
    expect(calls).toContain('fillText(3,35,24)');
    expect(calls).toContain('lineJoin=round');
    // At a ratio of 1 the grid is stroked along pixel centres, its labels where the lines belong.
    expect(calls.filter((c) => c.startsWith('moveTo')).slice(0, 6)).toEqual(
      [20, 42, 64, 86, 108, 130].map((y) => `moveTo(40,${y + 0.5})`),
    );
    expect(calls.slice(0, calls.indexOf('beginPath()'))).toContain('lineCap=butt');
  });

  it('scales a canvas to the pixel ratio and draws nothing without canvas support', () => {
    const { ctx, calls } = recordingContext();
    const canvas = document.createElement('canvas');
    vi.spyOn(canvas, 'getBoundingClientRect').mockReturnValue({ width: 300, height: 160 } as DOMRect);
    vi.spyOn(canvas, 'getContext').mockReturnValue(ctx);
    renderAreaChart(canvas, chart([[1, 2]]), 2);
    expect([canvas.width, canvas.height]).toEqual([600, 320]);
    expect(calls[0]).toBe('setTransform(2,0,0,2,0,0)');

    const bare = document.createElement('canvas');
    vi.spyOn(bare, 'getContext').mockReturnValue(null);
    expect(() => renderAreaChart(bare, chart([[1, 2]]), 2)).not.toThrow();
    expect(bare.width).toBe(300);
  });
});
