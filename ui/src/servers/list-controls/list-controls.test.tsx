import { act, cleanup, configure, fireEvent, render, screen, within } from '@testing-library/react';
import { scaled } from '../../../test-timeouts';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useSampleSite } from '../../core/api/test-site';
import { PERSISTED_STATE_KEY } from '../../core/store/persisted-state';
import { useFakeTimeouts } from '../../core/test/test-clock';
import { loadOpener } from '../../shell/services';
import { AddServerWebsiteModal } from './add-server-website-modal';
import { AutoRefreshCountdown } from './auto-refresh-countdown';
import { CategoryFilter } from './category-filter';
import { SITE_HOME_URL } from './filter-options';
import { PAGE_ELLIPSIS as E, pageWindow } from './page-window';
import { Pagination, PaginationBar } from './pagination';
import { RegionFilter } from './region-filter';
import { SearchBox } from './search-box';
import { ServerStatsBadge } from './server-stats-badge';
import { SKELETON_STYLE_ID } from './skeleton-style';
import { renderWithStore } from './test-providers';

vi.mock('../../shell/services', () => ({ loadHttp: vi.fn(), loadOpener: vi.fn() }));

// The sample site answers slower while the whole suite runs on a busy machine.
configure({ asyncUtilTimeout: scaled(5000) });
vi.setConfig({ testTimeout: scaled(15_000) });

const site = useSampleSite({ count: 60 });
afterEach(() => {
  cleanup();
});

describe('page window', () => {
  it.each<[number, number, Array<number | typeof E>]>([
    [1, 1, [1]],
    [5, 5, [1, 2, 3, 4, 5]],
    [3, 10, [1, 2, 3, 4, E, 10]],
    [4, 10, [1, E, 3, 4, 5, E, 10]],
    [7, 10, [1, E, 6, 7, 8, E, 10]],
    [8, 10, [1, E, 7, 8, 9, 10]],
    [10, 10, [1, E, 7, 8, 9, 10]],
    // The ellipsis stands even where it hides one page.
    [3, 6, [1, 2, 3, 4, E, 6]],
    [4, 6, [1, E, 3, 4, 5, 6]],
    [1, 0, []],
  ])('page %i of %i', (current, total, expected) => {
    expect(pageWindow(current, total)).toEqual(expected);
  });
});

describe('SearchBox', () => {
  it('hands one search to the store, 300 ms after the last key', async () => {
    useFakeTimeouts();
    const { store, history } = renderWithStore(<SearchBox />);
    const field = screen.getByRole('searchbox', { name: 'Search servers...' });
    // de_ and then dust, one key every 100 ms.
    for (const text of ['d', 'de', 'de_', 'de_d', 'de_du', 'de_dus', 'de_dust']) {
      fireEvent.change(field, { target: { value: text } });
      act(() => vi.advanceTimersByTime(100));
    }
    expect(store().searchQuery).toBe('');
    act(() => vi.advanceTimersByTime(100));
    expect(store().searchQuery).toBe('');
    act(() => vi.advanceTimersByTime(99));
    expect(store().searchQuery).toBe('');
    act(() => vi.advanceTimersByTime(1));
    expect(store().searchQuery).toBe('de_dust');
    expect(history('searchQuery')).toEqual(['', 'de_dust']);
  });

  it('clears at once and follows a text the store clears itself', async () => {
    const user = userEvent.setup();
    const { store } = renderWithStore(<SearchBox />);
    act(() => store().setSearchQuery('surf'));
    const field = screen.getByRole('searchbox');
    expect(field).toHaveProperty('value', 'surf');
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(store().searchQuery).toBe('');
    expect(field).toHaveProperty('value', '');
    expect(screen.queryByRole('button', { name: 'Cancel' })).toBeNull();

    act(() => store().setSearchQuery('kz'));
    act(() => store().setSelectedCategory('Surf'));
    expect(field).toHaveProperty('value', '');
  });
});

describe('Pagination and PaginationBar', () => {
  it('leaves Pagination out for one page and shows only count and size above', () => {
    const { container } = renderWithStore(
      <>
        <Pagination overrideCurrentPage={1} overrideTotalPages={1} overrideTotalServers={7} />
        <PaginationBar overrideCurrentPage={1} overrideTotalPages={1} overrideTotalServers={7} />
      </>,
    );
    expect(container.querySelector('nav')).toBeNull();
    expect(screen.queryByRole('button')).toBeNull();
    expect(container.textContent).toContain('7 servers');
    expect(screen.getByRole('combobox', { name: 'Per Page' })).toHaveProperty('value', '20');
  });

  it('shows the summary and hands pages to the caller', async () => {
    const user = userEvent.setup();
    const onPageChange = vi.fn();
    const { container } = renderWithStore(
      <Pagination
        overrideCurrentPage={2}
        overrideTotalPages={3}
        overrideTotalServers={57}
        onPageChange={onPageChange}
      />,
    );
    expect(container.querySelector('p')!.textContent).toBe('57 servers,Page 2/3');
    await user.click(screen.getByRole('button', { name: '2' }));
    await user.click(screen.getByRole('button', { name: '3' }));
    await user.click(screen.getByRole('button', { name: 'Previous' }));
    expect(onPageChange.mock.calls).toEqual([[3], [1]]);
  });

  it('disables the steps at the ends', () => {
    renderWithStore(<PaginationBar overrideCurrentPage={1} overrideTotalPages={4} />);
    expect(screen.getByRole('button', { name: 'Previous' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Next' })).toHaveProperty('disabled', false);
  });

  it("turns the store's pages through the site and asks nothing while loading", async () => {
    site.control.setRules([{ path: '/api/servers', query: 'page=1&', delayMs: 400, times: 1 }]);
    const { store } = renderWithStore(<Pagination />);
    await act(() =>
      store()
        .fetchServers(1)
        .then(() => store().fetchServers(1)),
    );
    expect(store().totalPages).toBeGreaterThan(1);
    const requests = () =>
      site.control
        .requests()
        .filter((r) => r.path.startsWith('/api/servers'))
        .map((r) => r.path);
    const before = requests().length;

    let pending!: Promise<void>;
    act(() => {
      site.control.setRules([{ path: '/api/servers', delayMs: 300, times: 1 }]);
      pending = store().fetchServers(1);
    });
    expect(store().isLoading).toBe(true);
    expect(screen.getByRole('button', { name: 'Next' })).toHaveProperty('disabled', true);
    fireEvent.click(screen.getByRole('button', { name: '2' }));
    await act(() => pending);
    expect(requests()).toHaveLength(before + 1);

    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    await vi.waitFor(() => expect(store().currentPage).toBe(2), { timeout: scaled(5000) });
    expect(requests().at(-1)).toContain('page=2&');
  });

  it('stores the chosen page size as a number and keeps it for the next start', async () => {
    const user = userEvent.setup();
    const first = renderWithStore(<PaginationBar />);
    act(() => first.store().setSelectedCategory(null));
    await user.selectOptions(screen.getByRole('combobox', { name: 'Per Page' }), '50');
    expect(first.store().perPage).toBe(50);
    expect(first.store().currentPage).toBe(1);
    expect(JSON.parse(localStorage.getItem(PERSISTED_STATE_KEY)!).perPage).toBe(50);
    first.unmount();

    const second = renderWithStore(<PaginationBar />);
    expect(second.store().perPage).toBe(50);
    expect(screen.getByRole('combobox', { name: 'Per Page' })).toHaveProperty('value', '50');
  });
});

describe('filters and badges', () => {
  it('shows no category control until the site gives categories', async () => {
    site.control.setRules([{ path: '/api/categories', status: 200, body: { categories: [] } }]);
    const { container } = renderWithStore(<CategoryFilter />);
    await vi.waitFor(() => expect(site.control.requests().some((r) => r.path === '/api/categories')).toBe(true), {
      timeout: scaled(5000),
    });
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(container.innerHTML).toBe('');
  });

  it('chooses a category, and a click on the chosen region clears it again', async () => {
    const user = userEvent.setup();
    const { store } = renderWithStore(
      <>
        <RegionFilter />
        <CategoryFilter />
        <SearchBox />
      </>,
    );
    const surf = await screen.findByRole('button', { name: 'Surf' });
    act(() => store().setSearchQuery('night'));
    await user.click(surf);
    expect(store()).toMatchObject({ selectedCategory: 'Surf', searchQuery: '' });
    expect(screen.getByRole('searchbox')).toHaveProperty('value', '');
    expect(surf.getAttribute('aria-pressed')).toBe('true');

    await user.click(screen.getByRole('button', { name: 'All' }));
    expect(store().selectedCategory).toBeNull();
    expect(screen.getByRole('button', { name: '全部' }).getAttribute('aria-pressed')).toBe('true');
  });

  it('shows "..." while loading and the players badge only once statistics arrive', async () => {
    site.control.setRules([{ path: '/api/servers', delayMs: 200 }]);
    const { store, container } = renderWithStore(<ServerStatsBadge />);
    let pending!: Promise<void>;
    act(() => {
      pending = store().fetchServers(1);
    });
    expect(container.textContent).toBe('...Servers');
    await act(() => pending);
    expect(container.textContent).toBe(`${store().totalServers}Servers`);
    await act(() => store().fetchStats());
    const players = container.querySelectorAll(':scope > div > span')[1];
    expect(within(players as HTMLElement).getByText(/^\d+$/).textContent).toBe(
      String((store().stats as { total_players: number }).total_players),
    );
    expect(players.textContent).toMatch(/Online$/);
  });
});

describe('placeholders', () => {
  it('adds the shimmer style once, however often the script loads', async () => {
    document.getElementById(SKELETON_STYLE_ID)?.remove();
    vi.resetModules();
    await import('./skeletons');
    vi.resetModules();
    await import('./skeletons');
    const styles = document.head.querySelectorAll(`#${SKELETON_STYLE_ID}`);
    expect(styles).toHaveLength(1);
    expect(styles[0].textContent).toMatch(/@keyframes shimmer[\s\S]*200% 0[\s\S]*-200% 0/);
    expect(styles[0].textContent).toContain('animation: shimmer 1.5s infinite');
  });
});

describe('AutoRefreshCountdown', () => {
  it.each([
    [60, 60, false, '0%', '60s'],
    [15, 60, false, '75%', '15s'],
    [5, 0, false, '0%', '5s'],
    [15, 60, true, '100%', '...'],
  ])('%is of %is, loading %s', (left, total, loading, width, text) => {
    render(<AutoRefreshCountdown secondsRemaining={left} totalSeconds={total} isLoading={loading} />);
    expect(screen.getByTestId('countdown-fill').style.width).toBe(width);
    expect(screen.getByRole('timer').textContent).toBe(text);
  });
});

describe('AddServerWebsiteModal', () => {
  it("hands the site to the system's handler and closes", async () => {
    const openUrl = vi.fn().mockResolvedValue(undefined);
    vi.mocked(loadOpener).mockResolvedValue({ openUrl } as never);
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const onClose = vi.fn();
    renderWithStore(<AddServerWebsiteModal onClose={onClose} />);
    await userEvent.click(screen.getByRole('button', { name: /Open Website/ }));
    await vi.waitFor(() => expect(onClose).toHaveBeenCalledOnce(), { timeout: scaled(5000) });
    expect(openUrl).toHaveBeenCalledWith(SITE_HOME_URL);
    expect(open).not.toHaveBeenCalled();
  });

  it('opens a new tab without opener when the shell cannot, and never moves the page', async () => {
    vi.mocked(loadOpener).mockRejectedValue(new Error("Cannot load the shell's opener module"));
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const onClose = vi.fn();
    renderWithStore(<AddServerWebsiteModal onClose={onClose} />);
    await userEvent.click(screen.getByRole('button', { name: /Open Website/ }));
    await vi.waitFor(() => expect(onClose).toHaveBeenCalledOnce(), { timeout: scaled(5000) });
    expect(open).toHaveBeenCalledWith(SITE_HOME_URL, '_blank', 'noopener,noreferrer');
    expect(error.mock.calls[0][0]).toBe('Failed to open website via shell:');
    expect(window.location.href).not.toBe(SITE_HOME_URL);
  });

  it('closes on cancel, on the close button and beside the box, not inside it', async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    renderWithStore(<AddServerWebsiteModal onClose={onClose} />);
    await user.click(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    // The close button and the cancel button carry the same name.
    for (const button of screen.getAllByRole('button', { name: 'Cancel' })) await user.click(button);
    await user.click(document.querySelector('[data-modal-backdrop]')!);
    expect(onClose).toHaveBeenCalledTimes(3);
    expect(screen.getByRole('dialog').textContent).toContain('💡 Adding a server requires logging in');
  });
});
