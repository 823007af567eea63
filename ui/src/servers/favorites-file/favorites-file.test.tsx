import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { en } from '../../core/i18n/en';
import { dismissToast, getToasts } from '../../core/toast/toast-queue';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import { useAppStore } from '../../core/store/app-store';
import { renderWithStore } from '../list-controls/test-providers';
import { exportLocalFavorites } from './export-favorites';
import { FavoritesFileButtons } from './favorites-file-buttons';
import { addressesFromImport, favoritesExportFile } from './favorites-file';

vi.mock('../../core/sound/notification-sound', () => ({ playNotificationSound: vi.fn() }));

const NOW = new Date('2024-05-01T23:59:59.123Z');
const THREE = ['10.0.0.5:27015', 'play.example.org:27016', '127.0.0.1:27017'];

function toasts() {
  return getToasts().map(({ title, body, type, duration }) => ({ title, body, type, duration }));
}

/** Storage that refuses, as a full one does, every text longer than `limit`. */
function refuseTextsLongerThan(limit: number) {
  const setItem = Storage.prototype.setItem;
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
    if (value.length > limit) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    setItem.call(this, key, value);
  });
}

afterEach(() => {
  cleanup();
  removeTestBridge();
  for (const toast of getToasts()) dismissToast(toast.id);
  localStorage.clear();
  vi.restoreAllMocks();
});

describe('the export file', () => {
  it('lists the favourites in stored order, two blanks deep, with the UTC date in its name', () => {
    expect(favoritesExportFile(THREE, NOW)).toEqual({
      name: 'tamel_favorites_2024-05-01.json',
      contents:
        '{\n  "favorites": [\n    "10.0.0.5:27015",\n    "play.example.org:27016",\n    "127.0.0.1:27017"\n  ],\n' +
        '  "exportedAt": "2024-05-01T23:59:59.123Z"\n}',
    });
  });
});

describe('reading an imported file', () => {
  it.each([
    { name: 'an exported file', text: favoritesExportFile(THREE, NOW).contents, addresses: THREE },
    {
      name: 'a bare array with numbers and texts without a port',
      text: JSON.stringify([
        '10.0.0.5:27015',
        27015,
        '10.0.0.6',
        'a:b:c',
        null,
        ' host.example : 27015 ',
        '10.0.0.7:0',
      ]),
      addresses: ['10.0.0.5:27015', ' host.example : 27015 '],
    },
    {
      name: 'an object whose favorites is no array',
      text: JSON.stringify({ favorites: '10.0.0.5:27015', list: ['10.0.0.6:1'] }),
      addresses: [],
    },
    { name: 'a number', text: '42', addresses: [] },
    { name: 'null', text: 'null', addresses: [] },
  ])('$name', ({ text, addresses }) => {
    expect(addressesFromImport(text)).toEqual(addresses);
  });

  it('throws on text that is not JSON', () => {
    expect(() => addressesFromImport('10.0.0.5:27015')).toThrow();
  });
});

describe('exporting inside the desktop program', () => {
  function bridge(answers: { save: unknown; write?: () => unknown }) {
    return installTestBridge((cmd) => {
      if (cmd === 'plugin:dialog|save') return answers.save;
      if (cmd === 'write_text_file') return answers.write ? answers.write() : null;
      throw `unexpected ${cmd}`;
    });
  }

  it('asks for a path, writes the file there and names it in a toast', async () => {
    const calls = bridge({ save: '/home/u/favs.json' });
    await exportLocalFavorites(THREE, en, NOW);
    const file = favoritesExportFile(THREE, NOW);
    expect(calls).toEqual([
      {
        cmd: 'plugin:dialog|save',
        args: { title: 'Export', defaultPath: file.name, filters: [{ name: 'JSON', extensions: ['json'] }] },
      },
      { cmd: 'write_text_file', args: { path: '/home/u/favs.json', contents: file.contents } },
    ]);
    expect(toasts()).toEqual([
      { title: 'Local favorites exported to: /home/u/favs.json', body: '', type: 'info', duration: 5000 },
    ]);
  });

  it.each([
    ['/home/u/a very long folder name of exports/favs.json', 'favs.json'],
    ['/favs.json', 'favs.json'],
    ['/home/u/tamel.v2/list.JSON', 'list.JSON'],
  ])('keeps the file name of %s whole in the toast', async (path, name) => {
    bridge({ save: path });
    await exportLocalFavorites(THREE, en, NOW);
    expect(getToasts().map((t) => [t.title, t.titleTail])).toEqual([[`Local favorites exported to: ${path}`, name]]);
  });

  it('does nothing when the dialog is cancelled', async () => {
    const calls = bridge({ save: null });
    await exportLocalFavorites(THREE, en, NOW);
    expect(calls.map((c) => c.cmd)).toEqual(['plugin:dialog|save']);
    expect(toasts()).toEqual([]);
  });

  it('shows the native refusal as the error toast', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    bridge({
      save: '/home/u/favs.txt',
      write: () => {
        throw 'Only .json files are allowed';
      },
    });
    await exportLocalFavorites(THREE, en, NOW);
    expect(logged).toHaveBeenCalledWith('Export failed:', 'Only .json files are allowed');
    expect(toasts()).toEqual([{ title: 'Only .json files are allowed', body: '', type: 'error', duration: 5000 }]);
  });

  it('shows a failing save dialog as the error toast and writes nothing', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const calls = installTestBridge((cmd) => {
      if (cmd === 'plugin:dialog|save') throw 'no dialog could be opened';
      return null;
    });
    await exportLocalFavorites(THREE, en, NOW);
    expect(calls.map((c) => c.cmd)).toEqual(['plugin:dialog|save']);
    expect(logged).toHaveBeenCalledWith('Export failed:', 'no dialog could be opened');
    expect(toasts()).toEqual([{ title: 'no dialog could be opened', body: '', type: 'error', duration: 5000 }]);
  });
});

describe('exporting in an ordinary browser', () => {
  it('downloads the file under its proposed name', async () => {
    const blobs: Blob[] = [];
    URL.createObjectURL = vi.fn((blob: Blob) => {
      blobs.push(blob);
      return 'blob:vorn/1';
    });
    URL.revokeObjectURL = vi.fn();
    const clicked: { href: string; download: string; attached: boolean }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ href: this.href, download: this.download, attached: this.isConnected });
    });

    await exportLocalFavorites(THREE, en, NOW);

    const file = favoritesExportFile(THREE, NOW);
    expect(clicked).toEqual([{ href: 'blob:vorn/1', download: file.name, attached: true }]);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:vorn/1');
    expect(blobs[0].type).toBe('application/json');
    expect(await blobs[0].text()).toBe(file.contents);
    expect(document.querySelector('a[download]')).toBeNull();
    expect(toasts()).toEqual([
      { title: `Local favorites exported to: ${file.name}`, body: '', type: 'info', duration: 5000 },
    ]);
    expect(getToasts()[0].titleTail).toBe(file.name);
  });
});

function StoreButtons() {
  const { importFavorites } = useAppStore();
  return <FavoritesFileButtons importFavorites={importFavorites} />;
}

describe('the buttons', () => {
  let chooser: HTMLInputElement | null;
  beforeEach(() => {
    chooser = null;
    vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(function (this: HTMLInputElement) {
      chooser = this;
    });
  });

  function pick(name: string, text: string) {
    if (!chooser) throw new Error('no file chooser opened');
    Object.defineProperty(chooser, 'files', { value: [new File([text], name)] });
    fireEvent.change(chooser);
  }

  function renderButtons(favorites: string[]) {
    localStorage.setItem('tamel-desktop-state', JSON.stringify({ favorites }));
    return renderWithStore(<StoreButtons />);
  }

  it('disable the export without favourites', () => {
    renderButtons([]);
    expect((screen.getByRole('button', { name: 'Export' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Import' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('merge an imported file once, keeping the order, and a second import changes nothing', async () => {
    const { store } = renderButtons(['127.0.0.1:27017']);
    const file = favoritesExportFile(THREE, NOW).contents;
    fireEvent.click(screen.getByRole('button', { name: 'Import' }));
    expect(chooser?.accept).toBe('.json,.txt');
    await act(async () => pick('favs.json', file));
    await waitFor(() =>
      expect(store().favorites).toEqual(['127.0.0.1:27017', '10.0.0.5:27015', 'play.example.org:27016']),
    );

    fireEvent.click(screen.getByRole('button', { name: 'Import' }));
    await act(async () => pick('favs.txt', file));
    await act(() => new Promise((settled) => setTimeout(settled, 20)));
    expect(store().favorites).toEqual(['127.0.0.1:27017', '10.0.0.5:27015', 'play.example.org:27016']);
    expect(toasts()).toEqual([]);
  });

  it('read a text file that holds a bare array', async () => {
    const { store } = renderButtons([]);
    fireEvent.click(screen.getByRole('button', { name: 'Import' }));
    await act(async () => pick('list.txt', '["10.0.0.9:27015","10.0.0.9:27015", 5]'));
    await waitFor(() => expect(store().favorites).toEqual(['10.0.0.9:27015']));
  });

  it('log a file that is not JSON and show no toast', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { store } = renderButtons(['127.0.0.1:27017']);
    fireEvent.click(screen.getByRole('button', { name: 'Import' }));
    await act(async () => pick('broken.json', '{"favorites": ['));
    await waitFor(() =>
      expect(logged).toHaveBeenCalledWith('[HomePage] Failed to import favorites', expect.any(SyntaxError)),
    );
    expect(store().favorites).toEqual(['127.0.0.1:27017']);
    expect(toasts()).toEqual([]);
  });

  it('refuse as a whole an import whose favourites storage cannot hold, say why, and take one that fits', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { store } = renderButtons(['127.0.0.1:27017']);
    const saved = localStorage.getItem('tamel-desktop-state');
    refuseTextsLongerThan(2000);
    const many = Array.from({ length: 200 }, (_, i) => `10.0.0.${i}:27015`);
    fireEvent.click(screen.getByRole('button', { name: 'Import' }));
    await act(async () => pick('many.json', JSON.stringify(many)));
    await waitFor(() =>
      expect(toasts()).toEqual([
        { title: en.importFavoritesRefused, body: en.importFavoritesRefusedDesc, type: 'error', duration: 8000 },
      ]),
    );
    expect(store().favorites).toEqual(['127.0.0.1:27017']);
    expect(localStorage.getItem('tamel-desktop-state')).toBe(saved);

    fireEvent.click(screen.getByRole('button', { name: 'Import' }));
    await act(async () => pick('few.json', JSON.stringify(many.slice(0, 3))));
    await waitFor(() => expect(store().favorites).toEqual(['127.0.0.1:27017', ...many.slice(0, 3)]));
    expect(JSON.parse(localStorage.getItem('tamel-desktop-state')!).favorites).toEqual(store().favorites);
    expect(toasts()).toHaveLength(1);
  });

  it('export what the store holds', async () => {
    const calls = installTestBridge((cmd) => (cmd === 'plugin:dialog|save' ? '/home/u/f.json' : null));
    renderButtons(THREE);
    fireEvent.click(screen.getByRole('button', { name: 'Export' }));
    await waitFor(() => expect(calls.map((c) => c.cmd)).toEqual(['plugin:dialog|save', 'write_text_file']));
    const written = JSON.parse(String(calls[1].args.contents));
    expect(Object.keys(written)).toEqual(['favorites', 'exportedAt']);
    expect(written.favorites).toEqual(THREE);
    expect(written.exportedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });
});
