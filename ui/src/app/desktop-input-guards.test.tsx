import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { isReloadKey } from './desktop-input-guards';

async function freshGuards() {
  vi.resetModules();
  return (await import('./desktop-input-guards')).installDesktopInputGuards;
}

function keyPressBlocked(init: KeyboardEventInit): boolean {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  document.body.dispatchEvent(event);
  return event.defaultPrevented;
}

function rightClickBlocked(): boolean {
  const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
  document.body.dispatchEvent(event);
  return event.defaultPrevented;
}

describe('isReloadKey', () => {
  it.each([
    [{ key: 'F5' }, true],
    [{ key: 'r', ctrlKey: true }, true],
    [{ key: 'R', ctrlKey: true }, true],
    [{ key: 'r', metaKey: true }, true],
    [{ key: 'r' }, false],
    [{ key: 'R' }, false],
    [{ key: 't', ctrlKey: true }, false],
    [{ key: 'F6' }, false],
    [{ key: 'f5' }, false],
  ])('%o blocked: %s', (init, blocked) => {
    expect(isReloadKey({ ctrlKey: false, metaKey: false, ...init })).toBe(blocked);
  });

  it('passes a key-down event that carries no key', () => {
    const keyless = { ctrlKey: true, metaKey: false } as unknown as KeyboardEvent;
    expect(isReloadKey(keyless)).toBe(false);
  });
});

// Guards are never removed, so the plain-browser case must run before the shell case.
describe('desktop input guards', () => {
  beforeEach(() => {
    delete window.__VORN_IPC__;
  });

  afterEach(() => {
    cleanup();
    delete window.__VORN_IPC__;
  });

  it('installs nothing in a plain browser', async () => {
    (await freshGuards())();
    expect(keyPressBlocked({ key: 'F5' })).toBe(false);
    expect(keyPressBlocked({ key: 'r', ctrlKey: true })).toBe(false);
    expect(rightClickBlocked()).toBe(false);
  });

  it('blocks reload keys and the context menu inside the shell, and still types "r"', async () => {
    window.__VORN_IPC__ = { invoke: vi.fn() };
    (await freshGuards())();
    expect(keyPressBlocked({ key: 'F5' })).toBe(true);
    expect(keyPressBlocked({ key: 'r', ctrlKey: true })).toBe(true);
    expect(keyPressBlocked({ key: 'R', ctrlKey: true, shiftKey: true })).toBe(true);
    expect(keyPressBlocked({ key: 'r', metaKey: true })).toBe(true);
    expect(keyPressBlocked({ key: 'r' })).toBe(false);
    expect(rightClickBlocked()).toBe(true);

    render(<input aria-label="field" />);
    await userEvent.type(screen.getByRole('textbox', { name: 'field' }), 'rr');
    expect((screen.getByRole('textbox', { name: 'field' }) as HTMLInputElement).value).toBe('rr');
  });
});
