import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiGetFavorites } from '../../core/api/favorites-api';
import { en } from '../../core/i18n/en';
import { AppProvider } from '../../core/store/app-store';
import { failedQueryResult } from '../../servers';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import { createDefaultRule, type MonitorRule } from '../logic/monitor-rule';
import { buildCandidates, filterCandidates, pickerPage, pickerPageCount } from '../logic/picker-candidates';
import { addPattern, readMinPlayers, RuleEditorModal } from './rule-editor-modal';

vi.mock('../../core/api/favorites-api', () => ({ apiGetFavorites: vi.fn() }));

const cloud = (i: number, extra: Record<string, unknown> = {}) => ({
  server_ip: '127.0.0.1',
  server_port: 27000 + i,
  server_name: `Saved ${i}`,
  current_name: `Cloud ${i}`,
  map_name: `ze_map_${i}`,
  ...extra,
});

function renderEditor(rule: MonitorRule, { local = [] as string[] } = {}) {
  localStorage.setItem('tamel-desktop-state', JSON.stringify({ favorites: local }));
  const onSave = vi.fn();
  const onCancel = vi.fn();
  render(
    <AppProvider>
      <RuleEditorModal rule={rule} onSave={onSave} onCancel={onCancel} t={en} />
    </AppProvider>,
  );
  return { onSave, onCancel, dialog: screen.getByRole('dialog') };
}

beforeEach(() => {
  localStorage.clear();
  vi.mocked(apiGetFavorites).mockResolvedValue({ favorites: [] });
});
afterEach(() => {
  cleanup();
  removeTestBridge();
  vi.mocked(apiGetFavorites).mockReset();
});

describe('pure helpers', () => {
  it.each([
    ['5', 5],
    ['0', 0],
    ['-3', 0],
    ['abc', 0],
    ['', 0],
    ['200', 200],
    ['7.9', 7],
  ])('min players %j reads as %d', (typed, value) => {
    expect(readMinPlayers(typed)).toBe(value);
  });

  it('adds a trimmed pattern once', () => {
    expect(addPattern([], '  ze_*  ')).toEqual(['ze_*']);
    expect(addPattern(['ze_*'], 'ze_*')).toBeNull();
    expect(addPattern(['ze_*'], ' ze_* ')).toBeNull();
    expect(addPattern(['ze_*'], 'ZE_*')).toEqual(['ze_*', 'ZE_*']);
    expect(addPattern(['ze_*'], '   ')).toBeNull();
  });

  it('lists a cloud favourite and a local one of the same address once, as the cloud entry', () => {
    const list = buildCandidates(
      [
        cloud(1),
        cloud(2, { current_name: '' }),
        cloud(3, { current_name: '', server_name: '' }),
        { server_port: 1 },
        null,
      ],
      ['127.0.0.1:27001', '127.0.0.1:28000', '127.0.0.1:28001'],
      { '127.0.0.1:28000': 'Live name' },
    );
    expect(list.map((c) => [c.address, c.name, c.map, c.local])).toEqual([
      ['127.0.0.1:27001', 'Cloud 1', 'ze_map_1', false],
      ['127.0.0.1:27002', 'Saved 2', 'ze_map_2', false],
      ['127.0.0.1:27003', '127.0.0.1:27003', 'ze_map_3', false],
      ['127.0.0.1:28000', 'Live name', '', true],
      ['127.0.0.1:28001', '127.0.0.1:28001', '', true],
    ]);
  });

  it('searches name, address and map, and pages by ten', () => {
    const list = buildCandidates(
      Array.from({ length: 25 }, (_, i) => cloud(i + 1)),
      [],
      {},
    );
    expect(pickerPageCount(list.length)).toBe(3);
    expect([1, 2, 3].map((p) => pickerPage(list, p).length)).toEqual([10, 10, 5]);
    expect(pickerPageCount(0)).toBe(1);
    expect(filterCandidates(list, '  CLOUD 2 ').map((c) => c.name)).toEqual([
      'Cloud 2',
      'Cloud 20',
      'Cloud 21',
      'Cloud 22',
      'Cloud 23',
      'Cloud 24',
      'Cloud 25',
    ]);
    expect(filterCandidates(list, 'ze_map_7')).toHaveLength(1);
    expect(filterCandidates(list, ':27013')).toHaveLength(1);
  });
});

describe('RuleEditorModal', () => {
  it('is titled New Rule for a new rule and Edit Rule for a saved one', () => {
    renderEditor(createDefaultRule());
    expect(screen.getByRole('dialog', { name: 'New Rule' })).toBeTruthy();
    cleanup();
    renderEditor({ ...createDefaultRule(), name: 'Saved' });
    expect(screen.getByRole('dialog', { name: 'Edit Rule' })).toBeTruthy();
  });

  it('saves only with a name that is not blank and at least one pattern; servers are optional', async () => {
    const user = userEvent.setup();
    const { dialog, onSave } = renderEditor(createDefaultRule());
    const save = within(dialog).getByRole('button', { name: 'Save Rule' });
    expect(save).toHaveProperty('disabled', true);
    await user.type(within(dialog).getByLabelText('Rule Name'), '   ');
    await user.type(within(dialog).getByLabelText('Map Name Patterns'), 'ze_*{Enter}');
    expect(save).toHaveProperty('disabled', true);
    await user.type(within(dialog).getByLabelText('Rule Name'), ' ZE ');
    expect(save).toHaveProperty('disabled', false);
    await user.click(within(dialog).getByRole('button', { name: 'Cancel: ze_*' }));
    expect(save).toHaveProperty('disabled', true);
    await user.type(within(dialog).getByLabelText('Map Name Patterns'), 'de_dust2');
    await user.click(within(dialog).getByRole('button', { name: 'Add' }));
    await user.click(save);
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(onSave.mock.calls[0][0]).toMatchObject({ name: '    ZE ', mapPatterns: ['de_dust2'], selectedServers: [] });
  });

  it('adds patterns trimmed, once, keeps a refused text in the field and reminds while it holds text', async () => {
    const user = userEvent.setup();
    const { dialog } = renderEditor(createDefaultRule());
    const field = within(dialog).getByLabelText('Map Name Patterns');
    expect(within(dialog).queryByRole('status')).toBeNull();
    await user.type(field, '  ze_*  ');
    expect(within(dialog).getByRole('status').textContent).toContain('Don\'t forget to click the "Add" button');
    await user.click(within(dialog).getByRole('button', { name: 'Add' }));
    expect(field).toHaveProperty('value', '');
    expect(within(dialog).queryByRole('status')).toBeNull();
    await user.type(field, 'ze_*{Enter}');
    expect(field).toHaveProperty('value', 'ze_*');
    expect(
      within(dialog)
        .getAllByRole('listitem')
        .filter((li) => li.textContent === 'ze_*'),
    ).toHaveLength(1);
  });

  it('a stored rule that repeats a pattern shows each entry, and removing one keeps the other', async () => {
    const user = userEvent.setup();
    const { dialog, onSave } = renderEditor({
      ...createDefaultRule(),
      name: 'R',
      mapPatterns: ['ze_*', 'de_*', 'ze_*'],
    });
    const chips = () =>
      within(dialog)
        .getAllByRole('listitem')
        .filter((li) => /^(ze|de)_\*$/.test(li.textContent ?? ''));
    expect(chips().map((li) => li.textContent)).toEqual(['ze_*', 'de_*', 'ze_*']);
    await user.click(within(chips()[0]).getByRole('button'));
    expect(chips().map((li) => li.textContent)).toEqual(['de_*', 'ze_*']);
    await user.click(within(dialog).getByRole('button', { name: 'Save Rule' }));
    expect(onSave.mock.calls[0][0].mapPatterns).toEqual(['de_*', 'ze_*']);
  });

  it('reads minimum players as a whole number, 0 for anything else', async () => {
    const user = userEvent.setup();
    const { dialog, onSave } = renderEditor({ ...createDefaultRule(), name: 'R', mapPatterns: ['x'] });
    const min = within(dialog).getByLabelText('Minimum Players');
    await user.clear(min);
    await user.type(min, '150');
    await user.click(within(dialog).getByRole('button', { name: 'Save Rule' }));
    expect(onSave.mock.calls[0][0].minPlayers).toBe(150);
    await user.clear(min);
    await user.type(min, '-4');
    await user.click(within(dialog).getByRole('button', { name: 'Save Rule' }));
    expect(onSave.mock.calls[1][0].minPlayers).toBe(0);
  });

  it('offers the cooldowns and required matches, a rule without the key showing 1', async () => {
    const user = userEvent.setup();
    const { requiredMatches: _, ...old } = { ...createDefaultRule(), name: 'Old', mapPatterns: ['x'] };
    const { dialog, onSave } = renderEditor(old as MonitorRule);
    const cooldown = within(dialog).getByLabelText('Notification Cooldown') as HTMLSelectElement;
    expect([...cooldown.options].map((o) => o.text)).toEqual([
      '1 minute',
      '5 minutes',
      '10 minutes',
      '30 minutes',
      '1 hour',
    ]);
    const required = within(dialog).getByLabelText('Required Consecutive Matches') as HTMLSelectElement;
    expect([...required.options].map((o) => o.text)).toEqual([
      '1 times (notify immediately)',
      '2 times',
      '3 times',
      '5 times',
    ]);
    expect(required.value).toBe('1');
    await user.selectOptions(cooldown, '1800');
    await user.selectOptions(required, '5');
    await user.click(within(dialog).getByRole('switch', { name: 'Auto-Join Server' }));
    await user.click(within(dialog).getByRole('button', { name: 'Save Rule' }));
    expect(onSave.mock.calls[0][0]).toMatchObject({ cooldownSeconds: 1800, requiredMatches: 5, autoJoin: true });
  });

  it('edits a copy: cancel and the close button hand nothing back', async () => {
    const user = userEvent.setup();
    const rule = { ...createDefaultRule(), name: 'Keep', mapPatterns: ['ze_*'] };
    const { dialog, onCancel, onSave } = renderEditor(rule);
    await user.type(within(dialog).getByLabelText('Rule Name'), ' changed');
    // The close button and the cancel button carry the same name.
    for (const button of within(dialog).getAllByRole('button', { name: 'Cancel' })) await user.click(button);
    expect(onCancel).toHaveBeenCalledTimes(2);
    expect(onSave).not.toHaveBeenCalled();
    expect(rule.name).toBe('Keep');
    await user.click(screen.getByTestId('rule-editor-backdrop'));
    expect(onCancel).toHaveBeenCalledTimes(2);
  });

  it('picks servers from cloud and local favourites, pages and searches, and keeps unlisted selections', async () => {
    const user = userEvent.setup();
    vi.mocked(apiGetFavorites).mockResolvedValue({ favorites: Array.from({ length: 22 }, (_, i) => cloud(i + 1)) });
    installTestBridge((cmd, args) =>
      cmd === 'query_server_a2s'
        ? {
            ...failedQueryResult(String(args.ip), String(args.port), ''),
            success: true,
            error: null,
            name: `Live ${args.port}`,
          }
        : null,
    );
    const rule = { ...createDefaultRule(), name: 'R', mapPatterns: ['x'], selectedServers: ['127.0.0.1:9999'] };
    const { dialog, onSave } = renderEditor(rule, { local: ['127.0.0.1:27001', '127.0.0.1:28000', '127.0.0.1:28001'] });
    expect(within(dialog).getByText('Loading favorites...')).toBeTruthy();
    await waitFor(() => expect(within(dialog).getAllByTestId('picker-row')).toHaveLength(10));
    expect(vi.mocked(apiGetFavorites)).toHaveBeenCalledWith(1, 200);
    expect(within(dialog).getByText(/\(1 selected\)/)).toBeTruthy();
    expect(within(dialog).getByTestId('picker-page').textContent).toContain('1 / 3');
    expect(within(dialog).getByRole('button', { name: '← Prev' })).toHaveProperty('disabled', true);
    await user.click(within(dialog).getByRole('button', { name: 'Next →' }));
    await user.click(within(dialog).getByRole('button', { name: 'Next →' }));
    expect(within(dialog).getByRole('button', { name: 'Next →' })).toHaveProperty('disabled', true);
    await waitFor(() => expect(within(dialog).getByText('Live 28000')).toBeTruthy());
    expect(within(dialog).getAllByText('Local Favorites')).toHaveLength(2);
    await user.click(within(dialog).getByText('Live 28000'));
    await user.type(within(dialog).getByLabelText('Search servers...'), 'cloud 1');
    expect(within(dialog).getByTestId('picker-page').textContent).toContain('1 / 2');
    await user.click(within(dialog).getByText('Cloud 12'));
    await user.clear(within(dialog).getByLabelText('Search servers...'));
    await user.type(within(dialog).getByLabelText('Search servers...'), 'nothing like it');
    expect(within(dialog).getByText('No favorites available')).toBeTruthy();
    await user.click(within(dialog).getByRole('button', { name: 'Save Rule' }));
    expect(onSave.mock.calls[0][0].selectedServers).toEqual(['127.0.0.1:9999', '127.0.0.1:28000', '127.0.0.1:27012']);
  });

  it('a failed cloud load leaves the local favourites, named by address when their query fails', async () => {
    vi.mocked(apiGetFavorites).mockRejectedValue(new Error('401 Not logged in'));
    const { dialog } = renderEditor(createDefaultRule(), { local: ['127.0.0.1:28000', 'bad address'] });
    await waitFor(() => expect(within(dialog).getAllByTestId('picker-row')).toHaveLength(2));
    expect(within(dialog).getByText('127.0.0.1:28000', { selector: 'span.block' })).toBeTruthy();
  });
});
