import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '../../core/i18n/i18n-provider';
import { AddLocalServerDialog } from './add-local-server-dialog';

afterEach(cleanup);

describe('AddLocalServerDialog backdrop', () => {
  it.each([
    ['a press and release on the backdrop closes', 'backdrop', 1],
    ['selecting the typed address and letting go over the backdrop keeps it', 'field', 0],
  ])('%s', (_case, pressedOn, closes) => {
    const onClose = vi.fn();
    render(
      <I18nProvider>
        <AddLocalServerDialog onClose={onClose} onAdded={() => {}} />
      </I18nProvider>,
    );
    const backdrop = screen.getByTestId('add-local-backdrop');
    const field = screen.getByRole('textbox');
    fireEvent.change(field, { target: { value: '127.0.0.1:27015' } });
    fireEvent.mouseDown(pressedOn === 'field' ? field : backdrop);
    fireEvent.click(backdrop);
    expect(onClose).toHaveBeenCalledTimes(closes);
  });
});
