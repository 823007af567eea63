import { cleanup, configure, fireEvent, render, screen, within } from '@testing-library/react';
import { scaled } from '../../../test-timeouts';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useSampleSite } from '../../core/api/test-site';
import type { Rule } from '../../../../tools/sample-site/site.mjs';
import { renderWithStore } from '../list-controls/test-providers';
import { AreaChart } from './area-chart';
import type { AreaChartData } from './area-chart-layout';
import { MapHistoryPanel } from './map-history-panel';
import { PlayerCountChart } from './player-count-chart';
import { QueryStatsPanel } from './query-stats-panel';

vi.mock('../../shell/services', () => ({ loadHttp: vi.fn() }));

// The sample site answers slower while the whole suite runs on a busy machine.
configure({ asyncUtilTimeout: scaled(5000) });
vi.setConfig({ testTimeout: scaled(15_000) });

const site = useSampleSite({ count: 20 });
beforeEach(() => {
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
});
afterEach(cleanup);

// The first sample server: ID 10000 at 127.0.1.0:27015.
const ADDRESS = '127.0.1.0:27015';
const paths = (part: string) =>
  site.control
    .requests()
    .map((r) => r.path)
    .filter((p) => p.includes(part));
const answer = (path: string, body: object) => site.control.setRules([{ path, status: 200, body }]);

describe('PlayerCountChart', () => {
  it('loads the period by the API id and again for another period', async () => {
    const user = userEvent.setup();
    renderWithStore(<PlayerCountChart serverId={10000} />);
    expect(await screen.findByRole('img', { name: 'Player History' })).toBeTruthy();
    expect(screen.getByRole('button', { name: '24 Hours' }).getAttribute('aria-pressed')).toBe('true');
    await user.click(screen.getByRole('button', { name: '7 Days' }));
    await screen.findByRole('img', { name: 'Player History' });
    expect(paths('/stats')).toEqual(['/api/server/10000/stats?period=24h', '/api/server/10000/stats?period=7d']);
  });

  it('lists both series in the legend even without bots', async () => {
    answer('/api/server/10000/stats', {
      stats: [
        { timestamp: '2026-03-07T08:00:00Z', players: 3 },
        { timestamp: '2026-03-07T08:30:00Z', players: 5 },
      ],
    });
    const { container } = renderWithStore(<PlayerCountChart serverId={10000} />);
    await screen.findByRole('img');
    expect([...container.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['Real Players', 'Bots']);
  });

  it.each<[string, Rule, RegExp]>([
    ['no points', { path: '/api/server/10000/stats', status: 200, body: { success: true } }, /^No history data$/],
    ['a refused request', { path: '/api/server/10000/stats', status: 404, body: 'gone' }, /状态码: 404/],
  ])('shows %s in the chart area', async (_name, rule, text) => {
    site.control.setRules([rule]);
    renderWithStore(<PlayerCountChart serverId={10000} />);
    expect(await screen.findByText(text)).toBeTruthy();
    expect(screen.queryByRole('img')).toBeNull();
  });
});

describe('MapHistoryPanel', () => {
  it('marks the first map of page 1 as current, and no map of page 2', async () => {
    const user = userEvent.setup();
    renderWithStore(<MapHistoryPanel serverAddress={ADDRESS} />);
    const lines = (await screen.findAllByRole('listitem')).map((li) => within(li).getByRole('button'));
    expect(lines).toHaveLength(5);
    expect(lines[0].textContent).toContain('● 当前');
    expect(lines.slice(1).some((l) => l.textContent!.includes('当前'))).toBe(false);
    expect(screen.getByRole('button', { name: 'Previous' })).toHaveProperty('disabled', true);
    expect(screen.getByText('1 / 3')).toBeTruthy();

    await user.click(screen.getByRole('button', { name: 'Next' }));
    await screen.findByText('2 / 3');
    expect(screen.queryByText('● 当前')).toBeNull();
    expect(paths('/maphistory')).toEqual([
      `/api/server/${ADDRESS}/maphistory?page=1&per_page=5`,
      `/api/server/${ADDRESS}/maphistory?page=2&per_page=5`,
    ]);
  });

  it('opens a session with its curve and closes it with Escape', async () => {
    renderWithStore(<MapHistoryPanel serverAddress={ADDRESS} />);
    const [first] = await screen.findAllByRole('button', { name: /当前/ });
    fireEvent.click(first);
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByRole('img', { name: 'Player Count Curve' })).toBeTruthy();
    expect(dialog.textContent).toContain('● Running');
    expect(dialog.textContent).toMatch(/ ~ Running\.\.\.$/);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows a session without an average player count, without the count', async () => {
    answer(`/api/server/${ADDRESS}/maphistory`, {
      sessions: [
        {
          map_name: 'de_nuke',
          start_time: '2026-03-07T08:00:00Z',
          end_time: '2026-03-07T08:30:00Z',
          duration_secs: 1800,
          player_history: [],
        },
        {
          map_name: 'de_inferno',
          start_time: '2026-03-07T07:00:00Z',
          duration_secs: 3725,
          avg_players: 7.25,
          player_history: [4],
        },
      ],
      history: [{ map_name: 'ignored', timestamp: '2026-03-07T06:00:00Z' }],
    });
    renderWithStore(<MapHistoryPanel serverAddress={ADDRESS} />);
    const lines = await screen.findAllByRole('button', { name: /de_/ });
    expect(lines.map((l) => l.textContent!.includes('👥'))).toEqual([false, true]);
    expect(lines[1].textContent).toContain('👥 7.3');
    expect(lines[1].textContent).toContain('1 hours 2 minutes');
    expect(screen.queryByText('ignored')).toBeNull();

    fireEvent.click(lines[0]);
    expect(screen.getByRole('dialog').textContent).toContain('No player curve data');
  });

  it.each<[string, object, string[]]>([
    ['nothing at all', { sessions: [], history: [] }, ['暂无地图历史记录']],
    [
      'history only, a duration only when above 0',
      {
        history: [
          { map_name: 'cs_office', timestamp: '1772870700', duration_seconds: 120 },
          { map_name: 'de_vertigo', started_at: '2026-03-07T07:00:00Z', duration_seconds: 0 },
        ],
      },
      ['cs_office', '2 minutes', 'de_vertigo'],
    ],
  ])('shows %s', async (_name, body, texts) => {
    answer(`/api/server/${ADDRESS}/maphistory`, body);
    const { container } = renderWithStore(<MapHistoryPanel serverAddress={ADDRESS} />);
    await screen.findByText(texts[0]);
    for (const text of texts) expect(container.textContent).toContain(text);
    expect(container.textContent).not.toContain('0s');
    expect(screen.queryByRole('button')).toBeNull();
  });
});

describe('QueryStatsPanel', () => {
  it('shows totals, the latency chart and the records, with one data block open at a time', async () => {
    const user = userEvent.setup();
    renderWithStore(<QueryStatsPanel serverAddress={ADDRESS} />);
    await screen.findByText('Total Queries');
    expect(screen.getByText('1440')).toBeTruthy();
    expect(screen.getByRole('img', { name: 'Query Latency Trend (24h)' })).toBeTruthy();
    const records = screen.getAllByTestId('query-record');
    expect(records).toHaveLength(20);
    expect(records[0].textContent).toMatch(/^#1/);

    const failed = records.filter((r) => r.textContent!.includes('Failed'));
    expect(failed.length).toBeGreaterThan(0);
    for (const record of failed) {
      expect(record.textContent).not.toMatch(/ms/);
      expect(record.textContent).toContain('Error: timeout');
    }

    const toggles = screen.getAllByRole('button', { name: 'A2S Data (click to expand)' });
    await user.click(toggles[0]);
    await user.click(toggles[1]);
    expect(toggles.map((b) => b.getAttribute('aria-expanded'))).toEqual([
      'false',
      'true',
      ...toggles.slice(2).map(() => 'false'),
    ]);
    expect(document.querySelectorAll('pre')).toHaveLength(1);
    expect(JSON.parse(document.querySelector('pre')!.textContent!)).toHaveProperty('map');
    await user.click(toggles[1]);
    expect(document.querySelectorAll('pre')).toHaveLength(0);
  });

  it('colours the tiles by the thresholds and leaves out empty data and unmeasured durations', async () => {
    answer(`/api/server/${ADDRESS}/a2s-debug`, {
      success: true,
      stats: [{ timestamp: 1772870400, query_count: 10, success_count: 9, avg_latency: 120, max_latency: 500.1 }],
      records: [
        { timestamp: 1772870400, success: true, duration_ms: 0, a2s_data: {} },
        { timestamp: 1772870400, success: true, duration_ms: 500, is_from_node: true, node_name: 'sg-1' },
      ],
    });
    renderWithStore(<QueryStatsPanel serverAddress={ADDRESS} />);
    const max = await screen.findByText('500.1ms');
    expect(max.className).toContain('text-red-600');
    expect(screen.getByText('90.0%').className).toContain('text-emerald-600');
    expect(screen.getByText('120.0ms').className).toContain('text-blue-600');
    const [first, second] = screen.getAllByTestId('query-record');
    expect(first.textContent).not.toContain('ms');
    expect(within(first).queryByRole('button')).toBeNull();
    expect(within(second).getByText('500.00ms').className).toContain('text-blue-700');
    expect(second.textContent).toContain('Remote: sg-1');
  });

  it.each<[string, object, string, string]>([
    ['the site has no data', { success: false, error: '' }, 'Unknown error', 'text-red-600'],
    ['the site says why', { success: false, error: 'not tracked' }, 'not tracked', 'text-red-600'],
    [
      'no records yet',
      { success: true, records: [], stats: [] },
      'No query records yet (records are generated automatically during A2S queries, TTL 7200s)',
      'text-gray-500',
    ],
  ])('shows when %s', async (_name, body, text, colour) => {
    answer(`/api/server/${ADDRESS}/a2s-debug`, body);
    renderWithStore(<QueryStatsPanel serverAddress={ADDRESS} />);
    expect((await screen.findByText(text)).className).toContain(colour);
  });
});

describe('AreaChart', () => {
  it('draws again for new data, never for a new size', () => {
    const clears = vi.fn();
    const ctx = new Proxy({}, { get: (_t, name) => (name === 'clearRect' ? clears : () => {}), set: () => true });
    vi.mocked(HTMLCanvasElement.prototype.getContext).mockReturnValue(ctx as CanvasRenderingContext2D);
    vi.spyOn(HTMLCanvasElement.prototype, 'getBoundingClientRect').mockReturnValue({
      width: 300,
      height: 160,
    } as DOMRect);
    const data = (v: number): AreaChartData => ({
      labels: ['a', 'b'],
      series: [{ values: [v, v], stroke: '#000', fill: '#000', drawn: true }],
      left: 40,
      gridSuffix: '',
      gridFont: '11px sans-serif',
    });
    const first = data(1);
    const { rerender } = render(<AreaChart data={first} label="chart" />);
    rerender(<AreaChart data={first} label="chart" />);
    fireEvent(window, new Event('resize'));
    expect(clears).toHaveBeenCalledTimes(1);
    rerender(<AreaChart data={data(2)} label="chart" />);
    expect(clears).toHaveBeenCalledTimes(2);
  });
});
