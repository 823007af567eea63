import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { badgeClass } from './badge';
import { Button, buttonClass } from './button';
import { cn } from './cn';
import { Dialog, DialogHeader } from './dialog';

afterEach(cleanup);

describe('cn', () => {
  it.each([
    [['px-2', false, null, undefined, 'py-1'], 'px-2 py-1'],
    [['h-4 w-4', 'h-5'], 'w-4 h-5'],
    [['bg-blue-600 text-white', 'bg-green-600'], 'text-white bg-green-600'],
    [['text-sm', 'text-white'], 'text-sm text-white'],
  ])('%j gives %s', (classes, joined) => {
    expect(cn(...classes)).toBe(joined);
  });
});

describe('Button', () => {
  it('is a plain button unless told otherwise', () => {
    render(<Button>Go</Button>);
    expect(screen.getByRole('button', { name: 'Go' }).getAttribute('type')).toBe('button');
  });

  it("draws each variant apart, and the caller's colour replaces the variant's", () => {
    expect(buttonClass({ variant: 'danger' })).toContain('bg-red-600');
    expect(buttonClass()).toContain('bg-blue-600');
    expect(buttonClass({}, 'bg-green-600')).not.toContain('bg-blue-600');
    expect(badgeClass({ tone: 'green' })).toContain('emerald');
  });
});

function Frame({
  onBackdropClick,
  onEscape,
  children = <input aria-label="name" />,
}: {
  onBackdropClick?: () => void;
  onEscape?: () => void;
  children?: React.ReactNode;
}) {
  return (
    <Dialog labelledBy="t" onBackdropClick={onBackdropClick} onEscape={onEscape} backdropTestId="backdrop">
      <DialogHeader titleId="t" title="Confirm" />
      {children}
    </Dialog>
  );
}

describe('Dialog', () => {
  it('lies on the body, is labelled by its title and closes only from the backdrop itself', () => {
    const onBackdropClick = vi.fn();
    const { container } = render(<Frame onBackdropClick={onBackdropClick} />);
    expect(container.innerHTML).toBe('');
    const dialog = screen.getByRole('dialog', { name: 'Confirm' });
    fireEvent.click(dialog);
    expect(onBackdropClick).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId('backdrop'));
    expect(onBackdropClick).toHaveBeenCalledOnce();
  });

  it.each([
    ['a press and release on the backdrop closes', 'backdrop', 1],
    ['a press in the box released on the backdrop stays open', 'box', 0],
  ])('%s', (_case, pressedOn, closes) => {
    const onBackdropClick = vi.fn();
    render(<Frame onBackdropClick={onBackdropClick} />);
    const backdrop = screen.getByTestId('backdrop');
    fireEvent.mouseDown(pressedOn === 'box' ? screen.getByRole('textbox') : backdrop);
    fireEvent.mouseUp(backdrop);
    // The browser aims the click at the nearest element holding both ends of the press.
    fireEvent.click(backdrop);
    expect(onBackdropClick).toHaveBeenCalledTimes(closes);
    // The next plain click on the backdrop closes again.
    fireEvent.mouseDown(backdrop);
    fireEvent.click(backdrop);
    expect(onBackdropClick).toHaveBeenCalledTimes(closes + 1);
  });

  it('takes the focus on opening unless a field in it took it', () => {
    render(
      <Frame>
        <p>text</p>
      </Frame>,
    );
    expect(document.activeElement).toBe(screen.getByRole('dialog'));
    cleanup();
    render(
      <Frame>
        <input aria-label="field" autoFocus />
      </Frame>,
    );
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'field' }));
  });

  it('hands Escape to the dialog on top alone, then to the one beneath', () => {
    const outer = vi.fn();
    function Two() {
      const [inner, setInner] = useState(true);
      return (
        <Dialog labelledBy="a" onEscape={outer}>
          <h2 id="a">Outer</h2>
          {inner && (
            <Dialog labelledBy="b" layer="nested" onEscape={() => setInner(false)}>
              <h2 id="b">Inner</h2>
            </Dialog>
          )}
        </Dialog>
      );
    }
    render(<Two />);
    expect(screen.getAllByRole('dialog')).toHaveLength(2);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(outer).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(outer).toHaveBeenCalledOnce();
  });
});
