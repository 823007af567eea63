import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '../../core/i18n/i18n-provider';
import { GameChipBar } from './game-chips';
import type { GameChip } from './local-rows';

const chipsOf = (count: number): GameChip[] =>
  Array.from({ length: count }, (_, i) => ({ game: `Game ${i + 1}`, count: count - i }));

function renderBar(chips: GameChip[], selected = '', onSelect = vi.fn()) {
  render(
    <I18nProvider>
      <GameChipBar chips={chips} selected={selected} onSelect={onSelect} />
    </I18nProvider>,
  );
  return onSelect;
}

afterEach(cleanup);

describe('GameChipBar', () => {
  it.each([
    [0, false, null],
    [1, false, null],
    [2, true, null],
    [6, true, null],
    [7, true, '▼ Expand (7)'],
  ])('with %i games: bar shown %s, toggle %s', (count, shown, toggle) => {
    renderBar(chipsOf(count));
    expect(screen.queryByTestId('game-chips') !== null).toBe(shown);
    expect(screen.queryByRole('button', { name: /Expand|Collapse/ })?.textContent ?? null).toBe(toggle);
  });

  it('lets the bar grow while expanded and folds it again', () => {
    renderBar(chipsOf(7));
    const bar = screen.getByTestId('game-chips');
    expect(bar.className).toContain('max-h-[4.5rem]');
    fireEvent.click(screen.getByRole('button', { name: '▼ Expand (7)' }));
    expect(bar.className).not.toContain('max-h-[4.5rem]');
    fireEvent.click(screen.getByRole('button', { name: '▲ Collapse' }));
    expect(bar.className).toContain('max-h-[4.5rem]');
  });

  it('shortens a long name on the chip, keeps it whole in the tooltip and selects by it', () => {
    const long = 'Counter-Strike: Global Offensive Classic';
    const onSelect = renderBar(
      [
        { game: long, count: 2 },
        { game: 'Rust', count: 1 },
      ],
      'Rust',
    );
    const chip = within(screen.getByTestId('game-chips')).getByTitle(long);
    expect(chip.textContent).toBe('Counter-Strike: Global Offensive…(2)');
    expect(screen.getByRole('button', { name: 'Rust(1)' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(chip);
    fireEvent.click(screen.getByRole('button', { name: 'All Games' }));
    expect(onSelect.mock.calls).toEqual([[long], ['']]);
  });
});
