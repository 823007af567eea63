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

  it('draws nothing while closed', () => {
    const { container } = render(
      <Dialog open={false} title="Hidden">
        x
      </Dialog>,
    );
    expect(container.innerHTML).toBe('');
  });
});
