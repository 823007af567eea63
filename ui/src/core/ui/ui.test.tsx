import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { badgeClass } from './badge';
import { Button, buttonClass } from './button';
import { Dialog } from './dialog';
import { variants } from './variants';

afterEach(cleanup);

describe('variants', () => {
  const tone = variants('base', { size: { sm: 's', md: 'm' }, look: { a: 'A', b: 'B' } }, { size: 'md', look: 'a' });

  it.each([
    [{}, undefined, 'base m A'],
    [{ size: 'sm' as const }, undefined, 'base s A'],
    [{ look: 'b' as const }, 'x', 'base m B x'],
  ])('%o with %s gives %s', (choice, extra, classes) => {
    expect(tone(choice, extra)).toBe(classes);
  });

  it('keeps each primitive distinct per variant', () => {
    expect(buttonClass({ variant: 'danger' })).toContain('bg-red-600');
    expect(buttonClass()).toContain('bg-blue-600');
    expect(badgeClass({ tone: 'green' })).toContain('emerald');
  });
});

describe('Button', () => {
  it('is a plain button unless told otherwise', () => {
    render(<Button>Go</Button>);
    expect(screen.getByRole('button', { name: 'Go' }).getAttribute('type')).toBe('button');
  });
});

describe('Dialog', () => {
  it('is labelled by its title and closes only from the backdrop itself', () => {
    const onBackdropClick = vi.fn();
    const { container } = render(
      <Dialog open title="Confirm" onBackdropClick={onBackdropClick}>
        <p>Body</p>
      </Dialog>,
    );
    const dialog = screen.getByRole('dialog', { name: 'Confirm' });
    fireEvent.click(dialog);
    expect(onBackdropClick).not.toHaveBeenCalled();
    fireEvent.click(container.firstElementChild as Element);
    expect(onBackdropClick).toHaveBeenCalledOnce();
  });

  it.each([
    ['a press and release on the backdrop closes', 'backdrop', 1],
    ['a press in the box released on the backdrop stays open', 'box', 0],
  ])('%s', (_case, pressedOn, closes) => {
    const onBackdropClick = vi.fn();
    const { container } = render(
      <Dialog open title="Confirm" onBackdropClick={onBackdropClick}>
        <input aria-label="name" />
      </Dialog>,
    );
    const backdrop = container.firstElementChild as Element;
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

  it('draws nothing while closed', () => {
    const { container } = render(
      <Dialog open={false} title="Hidden">
        x
      </Dialog>,
    );
    expect(container.innerHTML).toBe('');
  });
});
