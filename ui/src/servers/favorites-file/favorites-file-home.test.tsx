// The buttons in the servers tab: shown in local mode only, and an import queries the favourites again.
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { en } from '../../core/i18n/en';
import { dismissToast, getToasts } from '../../core/toast/toast-queue';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import { failedQueryResult } from '../query-bridge';
import { HomePage } from '../home/home-page';
import { renderWithStore } from '../list-controls/test-providers';

vi.mock('../../core/api/servers-api', () => ({
  apiGetServers: vi.fn(async () => ({ servers: [], total: 0, page: 1, total_pages: 1 })),
  apiSearchServers: vi.fn(),
  apiGetServersByCategory: vi.fn(),
  apiGetCategories: vi.fn(async () => []),
  apiGetStats: vi.fn(async () => ({})),
  apiRefreshServer: vi.fn(),
  apiGetServerInfo: vi.fn(),
  apiGetServerPlayers: vi.fn(),
  apiGetServerStats: vi.fn(),
  apiGetMapHistory: vi.fn(),
  apiGetA2sDebug: vi.fn(),
}));
vi.mock('../../core/api/auth-api', () => ({ apiGetAuthUser: vi.fn(async () => ({ logged_in: false })) }));
vi.mock('../../core/sound/notification-sound', () => ({ playNotificationSound: vi.fn() }));

afterEach(() => {
  cleanup();
  removeTestBridge();
  for (const toast of getToasts()) dismissToast(toast.id);
  localStorage.clear();
  vi.restoreAllMocks();
});

/** The servers tab with one favourite whose live queries fail; `pick` answers the file chooser. */
function renderTab() {
  localStorage.setItem('tamel-desktop-state', JSON.stringify({ favorites: ['127.0.0.1:27015'] }));
  const calls = installTestBridge((cmd, args) =>
    cmd === 'query_server_a2s' ? failedQueryResult(String(args.ip), String(args.port), 'timed out') : null,
  );
  let chooser: HTMLInputElement | null = null;
  vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(function (this: HTMLInputElement) {
    chooser = this;
  });
  renderWithStore(<HomePage />);
  const pick = (text: string) =>
    act(async () => {
      Object.defineProperty(chooser!, 'files', { value: [new File([text], 'f.json')] });
      fireEvent.change(chooser!);
    });
  const queriedPorts = () => calls.filter((c) => c.cmd === 'query_server_a2s').map((c) => c.args.port);
  return { pick, queriedPorts };
}

const toggleLocal = () => fireEvent.click(screen.getByRole('button', { name: /本地收藏|Local Favorites/ }));

it('shows Export and Import in local mode, and an imported address is queried live', async () => {
  const { pick, queriedPorts } = renderTab();
  expect(screen.queryByRole('button', { name: en.importFavorites })).toBeNull();
  toggleLocal();
  expect(screen.getByRole('button', { name: en.exportFavorites })).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: en.importFavorites }));
  await pick('["127.0.0.1:27015","127.0.0.1:27016"]');
  await waitFor(() => expect(queriedPorts()).toContain('27016'));
});

it('queries the favourites again after an import that adds nothing new', async () => {
  const { pick, queriedPorts } = renderTab();
  toggleLocal();
  await waitFor(() => expect(queriedPorts()).toHaveLength(1));
  fireEvent.click(screen.getByRole('button', { name: en.importFavorites }));
  await pick('["127.0.0.1:27015"]');
  await waitFor(() => expect(queriedPorts()).toHaveLength(2));
});

it('starts no query pass for an import refused because storage cannot hold it', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const { pick, queriedPorts } = renderTab();
  toggleLocal();
  await waitFor(() => expect(queriedPorts()).toHaveLength(1));
  const setItem = Storage.prototype.setItem;
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
    if (value.length > 2000) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    setItem.call(this, key, value);
  });
  fireEvent.click(screen.getByRole('button', { name: en.importFavorites }));
  await pick(JSON.stringify(Array.from({ length: 200 }, (_, i) => `127.0.0.1:${30000 + i}`)));
  await waitFor(() => expect(getToasts().map((t) => t.title)).toEqual([en.importFavoritesRefused]));
  await act(() => new Promise((settled) => setTimeout(settled, 50)));
  expect(queriedPorts()).toEqual(['27015']);
});
