import { cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { scaled } from '../../../test-timeouts';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { keepFetchOnLoopback, renderSettings } from '../test-providers';

vi.mock('../../shell/services', () => ({
  loadHttp: vi.fn(() => Promise.reject(new Error('no module'))),
  loadOpener: vi.fn(),
}));

// A 1×1 PNG.
const PNG = Uint8Array.from(
  atob('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=='),
  (c) => c.charCodeAt(0),
);

const theme = () => JSON.parse(localStorage.getItem('vorn-theme-settings') ?? '{}');
// The theme is written to storage by an effect after the render: wait for the write itself.
const stored = (expected: Record<string, unknown>) => waitFor(() => expect(theme()).toMatchObject(expected));

beforeEach(() => {
  localStorage.clear();
  keepFetchOnLoopback();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.stubGlobal('matchMedia', (query: string) => ({
    matches: false,
    media: query,
    addEventListener() {},
    removeEventListener() {},
  }));
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  document.documentElement.classList.remove('dark');
});

async function openAppearance() {
  const user = userEvent.setup();
  renderSettings();
  await user.click(screen.getByRole('tab', { name: 'Appearance' }));
  return user;
}

describe('appearance', () => {
  it('dark mode and the glass effect switch at once and are stored', async () => {
    const user = await openAppearance();
    const dark = screen.getByRole('switch', { name: 'Dark Mode' });
    expect(dark.getAttribute('aria-checked')).toBe('true');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    await user.click(dark);
    expect(document.documentElement.classList.contains('dark')).toBe(false);
    await stored({ darkMode: false });
    await user.click(screen.getByRole('switch', { name: 'Glass Effect' }));
    await stored({ glassEffect: true });
  });

  it('reads a chosen image into the theme, previews it, sets its opacity and clears it', async () => {
    const user = await openAppearance();
    expect(screen.queryByRole('img', { name: 'Background preview' })).toBeNull();
    const chooser = screen.getByTestId('background-chooser') as HTMLInputElement;
    expect(chooser.accept).toBe('image/*');
    await user.upload(chooser, new File([PNG], 'sky.png', { type: 'image/png' }));
    const preview = await screen.findByRole('img', { name: 'Background preview' }, { timeout: scaled(4000) });
    expect(preview.getAttribute('src')).toMatch(/^data:image\/png;base64,iVBORw0KGgo/);
    await stored({ backgroundImage: preview.getAttribute('src') });
    expect(screen.getByRole('button', { name: 'Change Image' })).toBeTruthy();

    const slider = screen.getByRole('slider', { name: /Background Visibility: 100%/ });
    fireEvent.change(slider, { target: { value: '35' } });
    expect(screen.getByText(/: 35%$/)).toBeTruthy();
    await stored({ backgroundOpacity: 35 });

    await user.click(screen.getByRole('button', { name: 'Remove Background' }));
    await stored({ backgroundImage: '' });
    expect(chooser.value).toBe('');
    expect(screen.queryByRole('img', { name: 'Background preview' })).toBeNull();
    expect(screen.queryByRole('slider')).toBeNull();
    expect(screen.getByRole('button', { name: 'Select Image' })).toBeTruthy();
  });

  it('ignores a chosen file that is no image', async () => {
    const user = userEvent.setup({ applyAccept: false });
    renderSettings();
    await user.click(screen.getByRole('tab', { name: 'Appearance' }));
    await user.upload(
      screen.getByTestId('background-chooser') as HTMLInputElement,
      new File(['<script>alert(1)</script>'], 'page.html', { type: 'text/html' }),
    );
    await new Promise((r) => setTimeout(r, 50));
    expect(theme().backgroundImage).toBe('');
  });

  it("reset returns to the system's scheme without image or glass", async () => {
    localStorage.setItem(
      'vorn-theme-settings',
      JSON.stringify({ darkMode: true, glassEffect: true, backgroundImage: 'data:image/png;base64,AA==' }),
    );
    const user = await openAppearance();
    await user.click(screen.getByRole('button', { name: 'Reset Appearance' }));
    await stored({ darkMode: false, glassEffect: false, backgroundImage: '', backgroundOpacity: 100 });
  });
});

describe('colours', () => {
  it('offers one picker per region in order; a change and a reset touch only that region', async () => {
    const user = userEvent.setup();
    renderSettings();
    await user.click(screen.getByRole('tab', { name: 'Colors' }));
    expect(screen.getByText('Multi-Region Palette')).toBeTruthy();
    const labels = screen.getAllByRole('button', { expanded: false }).map((b) => b.textContent ?? '');
    expect(labels.map((l) => l.replace(/rgba\(.*\)$/, ''))).toEqual(
      [
        'Primary Color',
        'Secondary Color',
        'Accent Color',
        'Header Background',
        'Card Background',
        'Page Background',
        'Text Color',
      ].map((name) => expect.stringContaining(name)),
    );

    await user.click(screen.getByRole('button', { name: /Header Background/ }));
    await user.click(screen.getByTitle('红色'));
    await stored({ colorRegions: expect.objectContaining({ header: { r: 239, g: 68, b: 68, a: 0.9 } }) });
    expect(theme().colorRegions.primary).toEqual({ r: 139, g: 92, b: 246, a: 1 });
    await user.click(screen.getByRole('button', { name: '重置此颜色' }));
    await stored({ colorRegions: expect.objectContaining({ header: { r: 31, g: 41, b: 55, a: 0.9 } }) });
  });

  it('"Reset All Colors" also drops the background image and the glass effect', async () => {
    localStorage.setItem(
      'vorn-theme-settings',
      JSON.stringify({ darkMode: true, glassEffect: true, backgroundImage: 'data:image/png;base64,AA==' }),
    );
    const user = userEvent.setup();
    renderSettings();
    await user.click(screen.getByRole('tab', { name: 'Colors' }));
    await user.click(screen.getByRole('button', { name: 'Reset All Colors' }));
    await stored({ glassEffect: false, backgroundImage: '', darkMode: false });
  });
});
