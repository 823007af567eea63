import { describe, expect, it } from 'vitest';
import { hexToRgba, rgbaToHex, toRgbaString } from './colors';

describe('colour helpers', () => {
  it.each([
    [{ r: 59, g: 130, b: 246, a: 1 }, 'rgba(59, 130, 246, 1)'],
    [{ r: 31, g: 41, b: 55, a: 0.9 }, 'rgba(31, 41, 55, 0.9)'],
    [{ r: 0, g: 0, b: 0, a: 0 }, 'rgba(0, 0, 0, 0)'],
    [{ r: 1, g: 2, b: 3, a: 0.35 }, 'rgba(1, 2, 3, 0.35)'],
  ])('toRgbaString(%o) is %s', (color, text) => {
    expect(toRgbaString(color)).toBe(text);
  });

  it.each([
    ['3B82F6', 0.5, { r: 59, g: 130, b: 246, a: 0.5 }],
    ['#3b82f6', 1, { r: 59, g: 130, b: 246, a: 1 }],
    ['#FFFFFF', 0, { r: 255, g: 255, b: 255, a: 0 }],
    ['3b82f', 1, { r: 139, g: 92, b: 246, a: 1 }],
    ['#3b82f6a', 0.5, { r: 139, g: 92, b: 246, a: 1 }],
    ['zzzzzz', 0.5, { r: 139, g: 92, b: 246, a: 1 }],
    ['', 0.5, { r: 139, g: 92, b: 246, a: 1 }],
    ['##3b82f6', 0.5, { r: 139, g: 92, b: 246, a: 1 }],
  ])('hexToRgba(%s, %d)', (hex, alpha, color) => {
    expect(hexToRgba(hex, alpha)).toEqual(color);
  });

  it('hexToRgba defaults to full opacity', () => {
    expect(hexToRgba('000000').a).toBe(1);
  });

  it.each([
    [{ r: 59, g: 130, b: 246, a: 0.2 }, '#3b82f6'],
    [{ r: 0, g: 0, b: 0, a: 1 }, '#000000'],
    [{ r: 255, g: 15, b: 16, a: 1 }, '#ff0f10'],
  ])('rgbaToHex(%o) is %s', (color, hex) => {
    expect(rgbaToHex(color)).toBe(hex);
  });
});
