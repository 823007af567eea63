import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiRefreshServer } from '../../core/api/servers-api';
import { en } from '../../core/i18n/en';
import { I18nProvider } from '../../core/i18n/i18n-provider';
import { clearLog, getLogEntries } from '../../core/log/operation-log';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import { failedQueryResult, type ServerInfo } from '../query-bridge';
import { placeholderRow } from '../home/local-rows';
import { readServerListPage } from '../../core/records/server-answers';
import { readServerRecord } from '../../core/records/server-record';
import { pageNavigation } from '../steam/open-steam-link';
import { AutoJoinModal } from './auto-join-modal';
import { clampCheckInterval, clampMinSlots } from './auto-join-settings';

vi.mock('../../core/api/servers-api', () => ({ apiRefreshServer: vi.fn() }));
const refresh = vi.mocked(apiRefreshServer);

const SERVER = readServerRecord({
  name: 'Dust Only',
  ip: '10.0.0.7',
  port: 27015,
  display_address: 'dust.example.org:27099',
  game: 'Counter-Strike 2',
  game_id: 730,
  players: 12,
  max_players: 64,
});
const JOIN = 'steam://rungame/730/76561202255233023/+connect dust.example.org:27015';

function live(realPlayers: number, maxPlayers: number): ServerInfo {
  return {
    ...failedQueryResult('10.0.0.7', '27015', ''),
    success: true,
    error: null,
    real_players: realPlayers,
    players: realPlayers,
    max_players: maxPlayers,
    name: 'Dust Only',
    game: 'Counter-Strike 2',
  };
}

/** A bridge whose live queries answer from `answers`, one per call, and records opened links. */
function shellWith(answers: Array<ServerInfo | Promise<ServerInfo>>) {
  const opened: string[] = [];
  let queries = 0;
  installTestBridge((cmd, args) => {
    if (cmd === 'query_server_a2s') return answers[Math.min(queries++, answers.length - 1)];
    if (cmd === 'plugin:opener|open_url') opened.push(String(args.url));
    return null;
  });
  return { opened, queries: () => queries };
}

function openDialog(onClose = vi.fn()) {
  render(
    <I18nProvider>
      <AutoJoinModal server={SERVER} onClose={onClose} />
    </I18nProvider>,
  );
  return onClose;
}

const flush = () =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
const advance = (ms: number) =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });

beforeAll(async () => {
  // Loaded once up front, so opening a link needs no real time under fake timers.
  await import('../../shell/opener/index');
});

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  removeTestBridge();
  clearLog();
  localStorage.clear();
  refresh.mockReset();
  vi.useRealTimers();
});

describe('AutoJoinModal', () => {
  it('joins at the first check, which runs at once, and closes 2 s later', async () => {
    const shell = shellWith([live(60, 64)]);
    localStorage.setItem('autoJoinCheckInterval', '2');
    const onClose = openDialog();
    fireEvent.click(screen.getByRole('button', { name: en.autoJoinStart }));
    expect(localStorage.getItem('autoJoinMinSlots')).toBe('4');
    await flush();
    expect(shell.opened).toEqual([JOIN]);
    expect(screen.getByTestId('auto-join-status').textContent).toBe('✅ Slots detected! 4 ≥ 4');
    expect(screen.getByText('A2S')).toBeTruthy();
    expect(refresh).not.toHaveBeenCalled();
    await advance(1999);
    expect(onClose).not.toHaveBeenCalled();
    await advance(1);
    expect(onClose).toHaveBeenCalledOnce();
    await advance(10_000);
    expect(shell.opened).toEqual([JOIN]);
    expect(shell.queries()).toBe(1);
    expect(getLogEntries().map((e) => e.message)).toEqual([
      'A2S 10.0.0.7:27015 → 60/64',
      `Joining Dust Only → ${JOIN}`,
    ]);
  });

  it('waits while too few slots are free, checking again at each interval', async () => {
    const shell = shellWith([live(61, 64), live(61, 64), live(58, 64)]);
    openDialog();
    fireEvent.click(screen.getByRole('button', { name: en.autoJoinStart }));
    await flush();
    expect(screen.getByTestId('auto-join-status').textContent).toBe('Waiting for slots (61/64)');
    expect(screen.getByTestId('auto-join-counts').textContent).toBe('Current: 61/64 (remaining 3)');
    await advance(7000);
    expect(shell.opened).toEqual([]);
    await advance(7000);
    expect(shell.opened).toEqual([JOIN]);
  });

  it('opens the link once when a slow check and the next one both find free slots', async () => {
    let answerSlow!: (info: ServerInfo) => void;
    const slow = new Promise<ServerInfo>((resolve) => {
      answerSlow = resolve;
    });
    const shell = shellWith([slow, live(50, 64)]);
    localStorage.setItem('autoJoinCheckInterval', '2');
    openDialog();
    fireEvent.click(screen.getByRole('button', { name: en.autoJoinStart }));
    await advance(2000);
    expect(shell.opened).toEqual([JOIN]);
    await act(async () => answerSlow(live(40, 64)));
    await advance(3000);
    expect(shell.opened).toEqual([JOIN]);
  });

  it('falls back to the site refresh when the live query fails', async () => {
    const shell = shellWith([{ ...failedQueryResult('10.0.0.7', '27015', 'Failed to receive: timed out') }]);
    refresh.mockResolvedValue({ success: true, server: { players: 63, MaxPlayers: 64 } });
    openDialog();
    fireEvent.click(screen.getByRole('button', { name: en.autoJoinStart }));
    await flush();
    expect(refresh).toHaveBeenCalledWith('10.0.0.7:27015');
    expect(screen.getByTestId('auto-join-status').textContent).toBe('Waiting for slots (63/64)');
    expect(screen.queryByText('A2S')).toBeNull();
    expect(shell.opened).toEqual([]);
  });

  it.each([
    ['a refusal without a server', { success: false }, 'warn', 'Query failed for 10.0.0.7:27015'],
    ['a failed request', new Error('HTTP 500'), 'error', 'Check failed: HTTP 500'],
  ])('counts %s as a failed check and keeps watching', async (_case, answer, level, message) => {
    if (answer instanceof Error) refresh.mockRejectedValue(answer);
    else refresh.mockResolvedValue(answer);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    openDialog();
    fireEvent.click(screen.getByRole('button', { name: en.autoJoinStart }));
    await flush();
    expect(screen.getByTestId('auto-join-status').textContent).toBe(en.autoJoinCheckFailed);
    expect(getLogEntries().map((e) => [e.level, e.message])).toEqual([[level, message]]);
    await advance(7000);
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it('uses only the site outside the program and joins through the page itself', async () => {
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    refresh.mockResolvedValue({ success: true, server: { real_players: 10, players: 12, max_players: 20 } });
    openDialog();
    fireEvent.click(screen.getByRole('button', { name: en.autoJoinStart }));
    await flush();
    expect(assign).toHaveBeenCalledExactlyOnceWith(JOIN);
    expect(screen.queryByText('A2S')).toBeNull();
    expect(getLogEntries()[0].message).toBe('API 10.0.0.7:27015 → 10/20');
  });

  it('reports 0/0 for an over-full live answer and keeps waiting', async () => {
    const shell = shellWith([live(0, 0)]);
    openDialog();
    fireEvent.click(screen.getByRole('button', { name: en.autoJoinStart }));
    await flush();
    expect(screen.getByTestId('auto-join-status').textContent).toBe('Waiting for slots (0/0)');
    expect(shell.opened).toEqual([]);
  });

  it('stops on the stop button and drops an answer that comes after', async () => {
    let answer!: (info: ServerInfo) => void;
    const shell = shellWith([
      new Promise<ServerInfo>((resolve) => {
        answer = resolve;
      }),
    ]);
    openDialog();
    fireEvent.click(screen.getByRole('button', { name: en.autoJoinStart }));
    await flush();
    fireEvent.click(screen.getByRole('button', { name: en.autoJoinStop }));
    await act(async () => answer(live(1, 64)));
    await advance(20_000);
    expect(shell.opened).toEqual([]);
    expect(screen.getByRole('button', { name: en.autoJoinStart })).toBeTruthy();
  });

  it('shows the trigger hint from the record and closes from Escape and the backdrop only', () => {
    const onClose = openDialog();
    expect(screen.getByTestId('auto-join-hint').textContent).toBe(
      '💡 Trigger condition: When online players ≤ 64 - 4 = 60',
    );
    fireEvent.click(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId('auto-join-backdrop'));
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  // Records as the store holds them: read from a list answer of the site.
  const stored = (site: Record<string, unknown>) =>
    readServerListPage({ servers: [{ name: 'Dust Only', ip: '10.0.0.7', port: 27015, ...site }] }).servers[0];
  it.each([
    ['without max_players', stored({}), '64 - 4 = 60'],
    ['with max_players null', stored({ max_players: null }), '64 - 4 = 60'],
    ['with max_players 0', stored({ max_players: 0 }), '0 - 4 = 0'],
    ['with MaxPlayers 0', stored({ MaxPlayers: 0 }), '0 - 4 = 0'],
    ['with max_players 24', stored({ max_players: 24 }), '24 - 4 = 20'],
    [
      'without max_players, copied for a further address',
      { ...stored({}), ip: '10.0.0.8', port: '27016' },
      '64 - 4 = 60',
    ],
    ['of a local favourite that has not answered', placeholderRow({ ip: '10.0.0.7', port: '27015' }), '0 - 4 = 0'],
  ])('starts a record %s with the right slots in the hint', (_, record, hint) => {
    render(
      <I18nProvider>
        <AutoJoinModal server={record} onClose={() => {}} />
      </I18nProvider>,
    );
    expect(screen.getByTestId('auto-join-hint').textContent).toBe(
      `💡 Trigger condition: When online players ≤ ${hint}`,
    );
  });
});

describe('auto-join fields', () => {
  it.each([
    ['0', 1],
    ['abc', 1],
    ['', 1],
    ['-3', 1],
    ['15', 10],
    ['7', 7],
    ['4.9', 4],
  ])('minimum slots %j becomes %i', (text, value) => {
    expect(clampMinSlots(text)).toBe(value);
  });

  it.each([
    ['1', 2],
    ['1000', 300],
    ['-5', 7],
    ['x', 7],
    ['0', 2],
    ['30', 30],
  ])('interval %j becomes %i', (text, value) => {
    expect(clampCheckInterval(text)).toBe(value);
  });
});
