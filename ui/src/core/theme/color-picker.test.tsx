import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ColorPicker } from './color-picker';

afterEach(cleanup);

const color = { r: 10, g: 20, b: 30, a: 0.4 };

function open(onChange = vi.fn(), onReset?: () => void) {
  render(<ColorPicker color={color} onChange={onChange} label="Primary Color" onReset={onReset} />);
  fireEvent.click(screen.getByRole('button', { name: /Primary Color/ }));
  return onChange;
}

describe('ColorPicker', () => {
  it('shows the colour closed and opens its panel on click', async () => {
    render(<ColorPicker color={color} onChange={() => {}} label="Primary Color" />);
    const toggle = screen.getByRole('button', { name: /Primary Color/ });
    expect(toggle.textContent).toContain('rgba(10, 20, 30, 0.4)');
    expect(toggle.getAttribute('aria-expanded')).toBe('false');
    await userEvent.click(toggle);
    expect(toggle.getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByText('预设颜色')).toBeTruthy();
    expect(screen.getAllByRole('button', { pressed: false })).toHaveLength(12);
    expect(screen.queryByRole('button', { name: '重置此颜色' })).toBeNull();
  });

  it('keeps the opacity when a swatch is chosen', async () => {
    const onChange = open();
    await userEvent.click(screen.getByRole('button', { name: '红色' }));
    expect(onChange).toHaveBeenCalledWith({ r: 239, g: 68, b: 68, a: 0.4 });
  });

  it('sets the opacity from the A slider', () => {
    const onChange = open();
    expect(screen.getByText('40%')).toBeTruthy();
    fireEvent.change(screen.getByLabelText('A (透明度)'), { target: { value: '35' } });
    expect(onChange).toHaveBeenCalledWith({ r: 10, g: 20, b: 30, a: 0.35 });
  });

  it('takes a colour from the colour input with the current opacity', () => {
    const onChange = open();
    const input = screen.getByLabelText('HEX 颜色值') as HTMLInputElement;
    expect(input.value).toBe('#0a141e');
    fireEvent.input(input, { target: { value: '#00ff80' } });
    expect(onChange).toHaveBeenLastCalledWith({ r: 0, g: 255, b: 128, a: 0.4 });
  });

  it.each([
    ['R (红)', 'rgb(0, 20, 30)', 'rgb(255, 20, 30)'],
    ['G (绿)', 'rgb(10, 0, 30)', 'rgb(10, 255, 30)'],
    ['B (蓝)', 'rgb(10, 20, 0)', 'rgb(10, 20, 255)'],
    ['A (透明度)', 'rgba(10, 20, 30, 0)', 'rgb(10, 20, 30)'],
  ])('draws the %s track from %s to %s', (label, from, to) => {
    open();
    const track = (screen.getByLabelText(label) as HTMLInputElement).style.background;
    expect(track).toContain(`linear-gradient(to right, ${from}, ${to})`);
  });

  it('changes one channel only', () => {
    const onChange = open();
    fireEvent.change(screen.getByLabelText('G (绿)'), { target: { value: '200' } });
    expect(onChange).toHaveBeenCalledWith({ r: 10, g: 200, b: 30, a: 0.4 });
  });

  it('marks the swatch of the current colour', () => {
    render(<ColorPicker color={{ r: 59, g: 130, b: 246, a: 0.3 }} onChange={() => {}} label="Accent" />);
    fireEvent.click(screen.getByRole('button', { name: /Accent/ }));
    expect(screen.getByRole('button', { name: '蓝色' }).getAttribute('aria-pressed')).toBe('true');
  });

  it('offers a reset when asked', async () => {
    const onReset = vi.fn();
    open(vi.fn(), onReset);
    await userEvent.click(screen.getByRole('button', { name: '重置此颜色' }));
    expect(onReset).toHaveBeenCalledOnce();
  });
});
