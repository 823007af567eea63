import { act, cleanup, render, screen, waitFor, within } from '@testing-library/react';
import { scaled } from '../../test-timeouts';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiGetAuthUser } from '../core/api/auth-api';
import { getApiBaseUrl } from '../core/api/config';
import { getApiToken } from '../core/api/token-store';
import { I18nProvider } from '../core/i18n/i18n-provider';
import { AppProvider } from '../core/store/app-store';
import { ThemeProvider } from '../core/theme/theme-provider';
import { dismissToast, getToasts } from '../core/toast/toast-queue';
import { failedQueryResult } from '../servers';
import { pageNavigation } from '../servers';
import { installTestBridge, removeTestBridge, type Answerer, type RecordedCall } from '../shell/test-bridge';
import { forgetCheckMemory } from './logic/check-memory';
import { createDefaultRule, type MonitorRule } from './logic/monitor-rule';
import { SETTINGS } from '../core/settings/registry';
import { NOTIFY_KEY, RULES_KEY } from './logic/monitor-storage';
import { MonitorPage } from './monitor-page';

vi.mock('../core/sound/notification-sound', () => ({ playNotificationSound: vi.fn() }));
vi.mock('../core/api/auth-api', async (original) => ({
  ...(await original<typeof import('../core/api/auth-api')>()),
  apiGetAuthUser: vi.fn(async () => ({ logged_in: false })),
}));
vi.mock('../core/api/favorites-api', () => ({ apiGetFavorites: vi.fn(async () => ({ favorites: [] })) }));

const A = '127.0.0.1:27015';
const B = '127.0.0.1:27016';

function rule(id: string, changes: Partial<MonitorRule> = {}): MonitorRule {
  return { ...createDefaultRule(), id, name: `Rule ${id}`, selectedServers: [A], mapPatterns: ['ze_*'], ...changes };
}

const live = (ip: string, port: string, name: string, map: string) => ({
  ...failedQueryResult(ip, port, ''),
  success: true,
  error: null,
  name,
  map_name: map,
  real_players: 5,
  max_players: 10,
});

let calls: RecordedCall[];
function bridge(extra: Answerer = () => null, maps: Record<string, string> = { [A]: 'ze_one', [B]: 'ze_two' }) {
  calls = installTestBridge((cmd, args) => {
    if (cmd === 'query_server_a2s') {
      const key = `${args.ip}:${args.port}`;
      return maps[key]
        ? live(String(args.ip), String(args.port), `Server ${key}`, maps[key])
        : failedQueryResult(String(args.ip), String(args.port), 'x');
    }
    if (cmd === 'load_monitor_data') return extra(cmd, args) ?? '';
    if (cmd === 'plugin:event|listen') return null;
    return extra(cmd, args);
  });
}

function renderPage({
  rules = [] as MonitorRule[],
  enabled = false,
  notify = { notifyDesktop: false } as Record<string, unknown>,
} = {}) {
  localStorage.setItem(RULES_KEY, JSON.stringify(rules));
  localStorage.setItem(SETTINGS.monitorEnabled.key, String(enabled));
  localStorage.setItem(NOTIFY_KEY, JSON.stringify(notify));
  localStorage.setItem('vorn-language', 'en');
  return render(
    <I18nProvider>
      <ThemeProvider>
        <AppProvider>
          <MonitorPage />
        </AppProvider>
      </ThemeProvider>
    </I18nProvider>,
  );
}

const startButtons = () => [
  within(screen.getByTestId('monitor-control')).getByRole('button', { name: /Start Monitor|Stop Monitor/ }),
  screen.getByTestId('monitor-floating-toggle'),
];
const storedRules = () => JSON.parse(localStorage.getItem(RULES_KEY) ?? 'null') as MonitorRule[];

beforeEach(() => {
  localStorage.clear();
  forgetCheckMemory();
  bridge();
});
afterEach(() => {
  cleanup();
  removeTestBridge();
  for (const toast of getToasts()) dismissToast(toast.id);
  vi.useRealTimers();
});

describe('rules and start buttons', () => {
  it('without rules both start buttons are disabled and the empty texts show', async () => {
    renderPage();
    expect(screen.getByText('No monitor rules yet')).toBeTruthy();
    expect(screen.getByText('Create a rule to start monitoring your favorite servers for specific maps')).toBeTruthy();
    for (const button of startButtons()) expect(button).toHaveProperty('disabled', true);
    expect(screen.getByText(/No matched servers yet/)).toBeTruthy();
    expect(screen.queryByTestId('monitor-recent')).toBeNull();
    expect(screen.queryByTestId('monitor-servers')).toBeNull();
  });

  it('switching the only enabled rule off while on disables both buttons and leaves the flag on', async () => {
    const user = userEvent.setup();
    renderPage({ rules: [rule('r1')], enabled: true });
    await waitFor(() => expect(screen.getByTestId('monitor-check-count').textContent).toBe('1'));
    await user.click(within(screen.getByTestId('rule-card')).getByRole('switch'));
    for (const button of startButtons()) expect(button).toHaveProperty('disabled', true);
    expect(startButtons()[1].textContent).toContain('Stop Monitor');
    expect(localStorage.getItem(SETTINGS.monitorEnabled.key)).toBe('true');
    expect(storedRules()[0].enabled).toBe(false);
    expect(calls.filter((c) => c.cmd === 'save_monitor_data').map((c) => JSON.parse(String(c.args.data)))).toEqual([
      storedRules(),
    ]);
  });

  it('the native copy replaces the local rules at start, without a save back', async () => {
    bridge((cmd) => (cmd === 'load_monitor_data' ? '[]' : null));
    renderPage({ rules: [rule('a'), rule('b'), rule('c')] });
    expect(screen.getAllByTestId('rule-card')).toHaveLength(3);
    await waitFor(() => expect(screen.queryAllByTestId('rule-card')).toHaveLength(0));
    expect(storedRules()).toEqual([]);
    expect(calls.some((c) => c.cmd === 'save_monitor_data')).toBe(false);
  });

  it.each([
    [
      'a rejection',
      () => {
        throw 'Command load_monitor_data is not implemented yet';
      },
    ],
    ['an object', () => '{}'],
  ])('the local rules stay when the native load gives %s', async (_, answer) => {
    bridge((cmd) => (cmd === 'load_monitor_data' ? answer() : null));
    renderPage({ rules: [rule('a')] });
    await waitFor(() => expect(calls.some((c) => c.cmd === 'load_monitor_data')).toBe(true));
    await act(async () => {});
    expect(screen.getAllByTestId('rule-card')).toHaveLength(1);
    expect(calls.some((c) => c.cmd === 'save_monitor_data')).toBe(false);
  });

  it('shows a rule summary with its counts, minimum, streak and auto-join', () => {
    renderPage({
      rules: [
        rule('r', {
          selectedServers: [A, B],
          mapPatterns: ['ze_*', 'de_*'],
          minPlayers: 10,
          requiredMatches: 3,
          autoJoin: true,
        }),
      ],
    });
    const summary = screen.getByTestId('rule-summary').textContent;
    expect(summary).toBe('2 servers•2 patterns•≥10 Players•×3 times••▶ Auto-Join Server');
  });

  it('saving a new rule while off offers to start, and starting checks 100 ms later', async () => {
    const user = userEvent.setup();
    renderPage();
    await user.click(screen.getByRole('button', { name: 'Add Rule' }));
    const editor = screen.getByRole('dialog', { name: 'New Rule' });
    await user.type(within(editor).getByLabelText('Rule Name'), 'Fresh');
    await user.type(within(editor).getByLabelText('Map Name Patterns'), 'ze_*{Enter}');
    await user.click(within(editor).getByRole('button', { name: 'Save Rule' }));
    expect(screen.queryByRole('dialog', { name: 'New Rule' })).toBeNull();
    const prompt = screen.getByRole('dialog', { name: 'Start Monitoring?' });
    expect(within(prompt).getByText('Rule saved successfully. Would you like to start monitoring now?')).toBeTruthy();
    expect(storedRules().map((r) => r.name)).toEqual(['Fresh']);
    await user.click(within(prompt).getByRole('button', { name: 'Start Monitor' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    await waitFor(() => expect(screen.getByTestId('monitor-check-count').textContent).toBe('1'));
    expect(localStorage.getItem(SETTINGS.monitorEnabled.key)).toBe('true');
  });

  it('saving while on offers a restart; Later only closes the prompt', async () => {
    const user = userEvent.setup();
    renderPage({ rules: [rule('r1')], enabled: true });
    await user.click(screen.getByRole('button', { name: 'Edit Rule' }));
    const editor = screen.getByRole('dialog', { name: 'Edit Rule' });
    await user.type(within(editor).getByLabelText('Rule Name'), ' 2');
    await user.click(within(editor).getByRole('button', { name: 'Save Rule' }));
    const prompt = screen.getByRole('dialog', { name: 'Restart Monitoring?' });
    expect(within(prompt).getByRole('button', { name: 'Restart' })).toBeTruthy();
    await user.click(within(prompt).getByRole('button', { name: 'Later' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(storedRules().map((r) => [r.id, r.name])).toEqual([['r1', 'Rule r1 2']]);
    expect(localStorage.getItem(SETTINGS.monitorEnabled.key)).toBe('true');
  });

  it('deletes a rule at once, without asking', async () => {
    const user = userEvent.setup();
    renderPage({ rules: [rule('a'), rule('b')] });
    await user.click(within(screen.getAllByTestId('rule-card')[0]).getByRole('button', { name: 'Delete Rule' }));
    expect(storedRules().map((r) => r.id)).toEqual(['b']);
  });
});

describe('servers and matches', () => {
  it('lists the watched servers with live state, and removing one takes it out of every rule', async () => {
    const user = userEvent.setup();
    renderPage({
      rules: [rule('a', { selectedServers: [A, B] }), rule('b', { selectedServers: [B, '127.0.0.1:27099'] })],
    });
    const panel = screen.getByTestId('monitor-servers');
    await waitFor(() => expect(within(panel).getByText(`Server ${B}`)).toBeTruthy());
    expect(
      within(panel)
        .getAllByTestId('monitored-row')
        .map((row) => row.textContent?.includes('🗺️')),
    ).toEqual([true, true, false]);
    await user.click(
      within(within(panel).getAllByTestId('monitored-row')[1]).getByRole('button', { name: 'Remove from all rules' }),
    );
    expect(storedRules().map((r) => r.selectedServers)).toEqual([[A], ['127.0.0.1:27099']]);
  });

  it('two rules matching one server show one row with the match found last', async () => {
    renderPage({
      rules: [rule('first', { mapPatterns: ['ze_*'] }), rule('second', { mapPatterns: ['*one'] })],
      enabled: true,
    });
    await waitFor(() => expect(screen.getAllByTestId('matched-row')).toHaveLength(1));
    expect(screen.getByTestId('monitor-match-count').textContent).toBe('2');
    expect(screen.getAllByTestId('recent-row').map((row) => row.textContent?.includes('Rule first'))).toEqual([
      true,
      false,
    ]);
  });

  it('the join button hands the join link to the system', async () => {
    const user = userEvent.setup();
    renderPage({ rules: [rule('r')], enabled: true });
    await waitFor(() => expect(screen.getAllByTestId('matched-row')).toHaveLength(1));
    await user.click(screen.getByRole('button', { name: 'Join' }));
    await waitFor(() =>
      expect(calls.filter((c) => c.cmd === 'plugin:opener|open_url').map((c) => c.args.url)).toEqual([
        `steam://rungame/730/76561202255233023/+connect ${A}`,
      ]),
    );
  });
});

describe('alert settings', () => {
  it('a chip appends its placeholder and the preview follows', async () => {
    const user = userEvent.setup();
    renderPage();
    const title = screen.getByLabelText('Alert Title');
    await user.type(title, 'On ');
    const chips = screen.getAllByRole('button', { name: /\{mapname\}/ });
    await user.click(chips[0]);
    expect(title).toHaveProperty('value', 'On {mapname}');
    expect(JSON.parse(localStorage.getItem(NOTIFY_KEY)!).alertTitle).toBe('On {mapname}');
    expect(screen.getByTestId('template-preview').textContent).toBe('On ze_example_map');
    expect(chips[0].getAttribute('title')).toBe('Map name');
  });

  it('the desktop test reports success even when notifications are refused, then returns to idle', async () => {
    const user = userEvent.setup();
    bridge((cmd) =>
      cmd === 'plugin:notification|request_permission'
        ? 'denied'
        : cmd === 'plugin:notification|is_permission_granted'
          ? false
          : null,
    );
    renderPage({ notify: { notifyDesktop: true } });
    await user.click(screen.getByRole('button', { name: 'Test' }));
    await waitFor(() => expect(screen.getByRole('button', { name: '✓ Success' })).toBeTruthy());
    expect(getToasts().map((t) => t.title)).toEqual(['🎮 Test Notification']);
    expect(calls.some((c) => c.cmd === 'plugin:notification|notify')).toBe(false);
    await waitFor(() => expect(screen.getByRole('button', { name: 'Test' })).toBeTruthy(), { timeout: scaled(4000) });
  });

  it('a webhook test that fails reads Failed, and shows no address anywhere but its field', async () => {
    const user = userEvent.setup();
    bridge((cmd, args) => {
      if (cmd === 'plugin:http|fetch') throw `url not allowed on the configured scope: ${args.url}`;
      return null;
    });
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    renderPage({
      notify: {
        notifyDesktop: false,
        notifyDiscord: true,
        discordWebhookUrl: 'https://discord.example/api/webhooks/1/secret',
      },
    });
    await user.click(screen.getByRole('button', { name: 'Test Webhook' }));
    await waitFor(() => expect(screen.getByRole('button', { name: '✗ Failed' })).toBeTruthy());
    expect(errors.mock.calls.flat().join(' ')).not.toContain('secret');
  });

  it('a channel switch shows its fields; the field is saved at every keystroke', async () => {
    const user = userEvent.setup();
    renderPage();
    expect(screen.queryByLabelText('Server Chan (Server酱)', { selector: 'input' })).toBeNull();
    await user.click(screen.getByRole('switch', { name: 'Server Chan (Server酱)' }));
    const key = screen.getByLabelText('Server Chan (Server酱)', { selector: 'input' });
    await user.type(key, 'SCT1');
    expect(JSON.parse(localStorage.getItem(NOTIFY_KEY)!)).toMatchObject({
      notifyServerChan: true,
      serverChanKey: 'SCT1',
    });
    expect(screen.getByRole('button', { name: 'Test' })).toBeTruthy();
  });
});

describe('site sign-in', () => {
  it('a token event stores the token and hides the suggestion; an error event changes nothing', async () => {
    renderPage();
    expect(screen.getByTestId('monitor-login-suggestion')).toBeTruthy();
    await waitFor(() => expect(calls.some((c) => c.cmd === 'plugin:event|listen')).toBe(true));
    act(() =>
      window.__VORN_IPC__!.emitEvent!(
        'login-token-ready',
        JSON.stringify(JSON.stringify({ error: 'denied', token: 'no' })),
      ),
    );
    act(() => window.__VORN_IPC__!.emitEvent!('login-token-ready', JSON.stringify('not json')));
    expect(getApiToken()).toBeNull();
    expect(screen.getByTestId('monitor-login-suggestion')).toBeTruthy();
    act(() =>
      window.__VORN_IPC__!.emitEvent!('login-token-ready', JSON.stringify(JSON.stringify({ token: 'tok', user: {} }))),
    );
    expect(getApiToken()).toBe('tok');
    expect(screen.queryByTestId('monitor-login-suggestion')).toBeNull();
  });

  it.each([
    ['a line break', 'tok\r\nX-Injected: 1'],
    ['a blank', 'tok en'],
    ['a non-ASCII letter', 'tokä'],
    ['more than 8,192 characters', 'a'.repeat(8193)],
  ])('a token with %s is not stored and leaves the suggestion', async (_, token) => {
    renderPage();
    await waitFor(() => expect(calls.some((c) => c.cmd === 'plugin:event|listen')).toBe(true));
    act(() =>
      window.__VORN_IPC__!.emitEvent!('login-token-ready', JSON.stringify(JSON.stringify({ token, user: {} }))),
    );
    expect(getApiToken()).toBeNull();
    expect(screen.getByTestId('monitor-login-suggestion')).toBeTruthy();
  });

  it('a sign-in during the start-up check keeps its new token when the old one is refused', async () => {
    let answer!: (value: { logged_in: boolean }) => void;
    vi.mocked(apiGetAuthUser).mockReturnValueOnce(
      new Promise((resolve) => {
        answer = resolve;
      }),
    );
    localStorage.setItem('tamel_api_token', 'old');
    renderPage();
    await waitFor(() => expect(calls.some((c) => c.cmd === 'plugin:event|listen')).toBe(true));
    act(() =>
      window.__VORN_IPC__!.emitEvent!(
        'login-token-ready',
        JSON.stringify(JSON.stringify({ token: 'fresh', user: {} })),
      ),
    );
    await act(async () => answer({ logged_in: false }));
    expect(getApiToken()).toBe('fresh');
    expect(screen.queryByTestId('monitor-login-suggestion')).toBeNull();
  });

  it('a stored token the site no longer accepts is cleared', async () => {
    localStorage.setItem('tamel_api_token', 'old');
    renderPage();
    expect(screen.queryByTestId('monitor-login-suggestion')).toBeNull();
    await waitFor(() => expect(screen.getByTestId('monitor-login-suggestion')).toBeTruthy());
    expect(getApiToken()).toBeNull();
  });

  it('a stored token the site accepts keeps the suggestion away', async () => {
    vi.mocked(apiGetAuthUser).mockResolvedValueOnce({ logged_in: true });
    localStorage.setItem('tamel_api_token', 'good');
    renderPage();
    await waitFor(() => expect(apiGetAuthUser).toHaveBeenCalled());
    await act(async () => {});
    expect(screen.queryByTestId('monitor-login-suggestion')).toBeNull();
    expect(getApiToken()).toBe('good');
  });

  it('waits for the token with disabled buttons, and a refused window opens the address with the system', async () => {
    const user = userEvent.setup();
    let refuse = false;
    bridge((cmd) => {
      if (cmd === 'open_steam_login' && refuse) throw 'Command open_steam_login is not implemented yet';
      return null;
    });
    renderPage();
    const suggestion = screen.getByTestId('monitor-login-suggestion');
    await user.click(within(suggestion).getByRole('button', { name: /Login with Google/ }));
    expect(calls.find((c) => c.cmd === 'open_steam_login')?.args).toEqual({
      loginUrl: `${getApiBaseUrl()}/auth/google/login?desktop=1`,
    });
    const buttons = within(suggestion)
      .getAllByRole('button')
      .filter((b) => b.textContent === '...');
    expect(buttons).toHaveLength(4);
    expect(buttons.every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
    expect(within(suggestion).getByText(/⏳/)).toBeTruthy();
    act(() => window.__VORN_IPC__!.emitEvent!('login-token-ready', JSON.stringify(JSON.stringify({ token: '' }))));
    expect(within(suggestion).getByRole('button', { name: /Login with Steam/ })).toBeTruthy();

    refuse = true;
    await user.click(within(suggestion).getByRole('button', { name: /Login with Vorn/ }));
    await waitFor(() =>
      expect(calls.filter((c) => c.cmd === 'plugin:opener|open_url').map((c) => c.args.url)).toEqual([
        `${getApiBaseUrl()}/auth/vorn/login?desktop=1`,
      ]),
    );
    expect(within(suggestion).getByRole('button', { name: /Login with Steam/ })).toHaveProperty('disabled', false);
  });

  it('outside the desktop program a sign-in ends in the page itself', async () => {
    removeTestBridge();
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    const user = userEvent.setup();
    renderPage();
    await user.click(screen.getByRole('button', { name: /Login with Discord/ }));
    await waitFor(() => expect(assign).toHaveBeenCalledWith(`${getApiBaseUrl()}/auth/discord/login?desktop=1`));
  });

  it('the close button hides the suggestion', async () => {
    const user = userEvent.setup();
    renderPage();
    await user.click(within(screen.getByTestId('monitor-login-suggestion')).getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByTestId('monitor-login-suggestion')).toBeNull();
  });
});
