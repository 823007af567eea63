import { act, cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '../core/i18n/i18n-provider';
import { loadOpener } from '../shell/services';
import { SETTINGS } from '../core/settings/registry';
import { useFakeTimeouts } from '../core/test/test-clock';
import type { UpdateInfo } from './update-info';
import { DOWNLOAD_BUSY_MS, UpdateModal } from './update-modal';

vi.mock('../shell/services', () => ({ loadHttp: vi.fn(), loadOpener: vi.fn() }));

const MANIFEST: UpdateInfo = {
  version: '1.9.0',
  release_date: '2025-06-01',
  changelog: 'First line\nSecond line',
  download_url: 'https://downloads.vorn.example/vorn-1.9.0.exe',
  mandatory: false,
};

function useOpener(answer: () => Promise<void> = () => Promise.resolve()) {
  const openUrl = vi.fn(answer);
  vi.mocked(loadOpener).mockResolvedValue({ openUrl, open: openUrl } as never);
  return openUrl;
}

function show(info: UpdateInfo | null, isOpen = true) {
  const setIsOpen = vi.fn();
  const view = render(
    <I18nProvider>
      <UpdateModal isOpen={isOpen} setIsOpen={setIsOpen} updateInfo={info} />
    </I18nProvider>,
  );
  return { setIsOpen, ...view };
}

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem('vorn-language', 'en');
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.mocked(loadOpener).mockReset();
});

describe('UpdateModal', () => {
  it('draws nothing while closed or without a manifest', () => {
    show(MANIFEST, false);
    show(null, true);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows both versions, the date and the changelog with its line breaks', () => {
    show(MANIFEST);
    const dialog = screen.getByRole('dialog', { name: 'Update Available' });
    expect(within(dialog).getByText('A new version is available!')).toBeTruthy();
    expect(within(dialog).getByText('v1.8.0')).toBeTruthy();
    expect(within(dialog).getByTestId('update-latest').textContent).toBe('v1.9.0');
    expect(within(dialog).getByText('Release Date: 2025-06-01')).toBeTruthy();
    expect(within(dialog).getByText("What's New")).toBeTruthy();
    const changelog = within(dialog).getByTestId('update-changelog');
    expect(changelog.textContent).toBe('First line\nSecond line');
    expect(changelog.className).toContain('whitespace-pre-line');
    expect(within(dialog).queryByText(/This update is required/)).toBeNull();
  });

  it('leaves out the date and the changelog when the manifest has none', () => {
    show({ version: '2.0.0' });
    expect(screen.queryByText(/Release Date/)).toBeNull();
    expect(screen.queryByText("What's New")).toBeNull();
  });

  it("renders the manifest's texts as text, never as markup", () => {
    const { container } = show({
      ...MANIFEST,
      changelog: '<img src=x onerror="alert(1)">',
      release_date: '<b>soon</b>',
    });
    expect(screen.getByTestId('update-changelog').textContent).toBe('<img src=x onerror="alert(1)">');
    expect(screen.getByText('Release Date: <b>soon</b>')).toBeTruthy();
    expect(container.ownerDocument.querySelector('img, b')).toBeNull();
  });

  it('"Later" skips the version and closes; the close button only closes', async () => {
    const user = userEvent.setup();
    const first = show(MANIFEST);
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(first.setIsOpen).toHaveBeenCalledWith(false);
    expect(localStorage.getItem(SETTINGS.dismissedUpdateVersion.key)).toBeNull();
    first.unmount();

    const second = show(MANIFEST);
    await user.click(screen.getByRole('button', { name: 'Later' }));
    expect(second.setIsOpen).toHaveBeenCalledWith(false);
    expect(localStorage.getItem(SETTINGS.dismissedUpdateVersion.key)).toBe('1.9.0');
  });

  it('a click on the backdrop does nothing', async () => {
    const user = userEvent.setup();
    const { setIsOpen } = show(MANIFEST);
    await user.click(screen.getByTestId('update-backdrop'));
    expect(setIsOpen).not.toHaveBeenCalled();
  });

  it('opens the download link with the system handler, shows itself busy, then closes', async () => {
    useFakeTimeouts();
    const openUrl = useOpener();
    const { setIsOpen } = show(MANIFEST);
    await act(async () => screen.getByRole('button', { name: 'Download Now' }).click());
    expect(openUrl).toHaveBeenCalledWith(MANIFEST.download_url);
    const busy = screen.getByRole('button', { name: 'Opening...' });
    expect((busy as HTMLButtonElement).disabled).toBe(true);
    expect(setIsOpen).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(DOWNLOAD_BUSY_MS));
    expect(setIsOpen).toHaveBeenCalledWith(false);
  });

  it('is busy for the set time from the press, however long the system handler takes to answer', async () => {
    useFakeTimeouts();
    useOpener(() => new Promise(() => {}));
    const { setIsOpen } = show(MANIFEST);
    await act(async () => screen.getByRole('button', { name: 'Download Now' }).click());
    expect(screen.getByRole('button', { name: 'Opening...' })).toBeTruthy();
    act(() => vi.advanceTimersByTime(DOWNLOAD_BUSY_MS - 1));
    expect(setIsOpen).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(setIsOpen).toHaveBeenCalledWith(false);
    expect(screen.getByRole('button', { name: 'Download Now' })).toBeTruthy();
  });

  it('a mandatory update offers only the download and stays open after it', async () => {
    useFakeTimeouts();
    const openUrl = useOpener();
    const { setIsOpen } = show({ ...MANIFEST, mandatory: true });
    expect(screen.queryByRole('button', { name: 'Cancel' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Later' })).toBeNull();
    expect(
      screen.getByText('⚠️ This update is required. Please update to continue using the application.'),
    ).toBeTruthy();
    await act(async () => screen.getByRole('button', { name: 'Download Now' }).click());
    act(() => vi.advanceTimersByTime(DOWNLOAD_BUSY_MS));
    expect(openUrl).toHaveBeenCalledTimes(1);
    expect(setIsOpen).not.toHaveBeenCalled();
    expect((screen.getByRole('button', { name: 'Download Now' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('names a missing download link instead of opening anything', async () => {
    const user = userEvent.setup();
    const openUrl = useOpener();
    const open = vi.spyOn(window, 'open');
    show({ version: '1.9.0' });
    await user.click(screen.getByRole('button', { name: 'Download Now' }));
    expect(screen.getByRole('alert').textContent).toBe('Download URL not available');
    expect(openUrl).not.toHaveBeenCalled();
    expect(open).not.toHaveBeenCalled();
  });

  it.each([
    'javascript:alert(document.cookie)',
    'file:///etc/passwd',
    'vorn-server-browser --flag',
    'steam://rungame/730',
  ])('never opens the download link %s', async (link) => {
    const user = userEvent.setup();
    const openUrl = useOpener();
    const open = vi.spyOn(window, 'open');
    show({ ...MANIFEST, download_url: link });
    await user.click(screen.getByRole('button', { name: 'Download Now' }));
    expect(screen.getByRole('alert').textContent).toBe('Failed to open download link');
    expect(openUrl).not.toHaveBeenCalled();
    expect(open).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Download Now' })).toBeTruthy();
  });

  it('falls back to a page window when the system handler fails, and reports a refused window', async () => {
    const user = userEvent.setup();
    useOpener(() => Promise.reject('Scoped command argument at position 0 was found, but failed regex validation'));
    const page = { opener: window } as unknown as Window;
    const open = vi.spyOn(window, 'open').mockReturnValueOnce(page).mockReturnValueOnce(null);
    const { setIsOpen } = show(MANIFEST);
    await user.click(screen.getByRole('button', { name: 'Download Now' }));
    expect(open).toHaveBeenCalledWith(MANIFEST.download_url, '_blank');
    expect(page.opener).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
    await vi.waitFor(() => expect(setIsOpen).toHaveBeenCalledWith(false), { timeout: DOWNLOAD_BUSY_MS + 1000 });

    await user.click(screen.getByRole('button', { name: /Download Now|Opening/ }));
    await vi.waitFor(() => expect(screen.getByRole('alert').textContent).toBe('Failed to open download link'));
    expect(console.error).toHaveBeenCalledWith(
      '[Update] Failed to open download link with the system handler:',
      expect.anything(),
    );
  });
});
