// @vitest-environment node
// The program narrows the page's font stacks to the families its system has before the page
// loads, from its own copy of them: the copy must be the stacks the style sheet sets.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const read = (path: string) => readFileSync(fileURLToPath(new URL(path, import.meta.url)), 'utf8');
const NATIVE = read('../../../../src/app/page_fonts.hpp');
const SHEET = read('../../index.css');

function sheetStack(property: string): string[] {
  const theme = /@theme\s*\{([^}]*)\}/.exec(SHEET)?.[1] ?? '';
  const value = new RegExp(`${property}:([^;]+);`).exec(theme)?.[1];
  if (!value) throw new Error(`index.css sets no ${property} in @theme`);
  return value.split(',').map((family) => family.trim().replace(/^'(.*)'$/, '$1'));
}

function nativeStack(property: string): string[] {
  const body = new RegExp(`"${property}",\\s*\\{([^}]*)\\}`).exec(NATIVE)?.[1];
  if (!body) throw new Error(`page_fonts.hpp has no ${property}`);
  return [...body.matchAll(/"([^"]*)"/g)].map((m) => m[1]);
}

describe('the font stacks the program narrows', () => {
  it.each(['--font-sans', '--font-mono'])('%s is the style sheet’s, family by family', (property) => {
    expect(nativeStack(property)).toEqual(sheetStack(property));
  });

  it('hands the program both stacks', () => {
    expect(/page_font_stacks\(\)\s*\{\s*return\s*\{([^}]*)\}/.exec(NATIVE)?.[1]).toMatch(
      /^\s*page_sans_stack\(\),\s*page_mono_stack\(\)\s*$/,
    );
  });

  it('sets the body font from the sans stack', () => {
    expect(SHEET).toMatch(/body\s*\{[^}]*font-family:\s*var\(--font-sans\)/);
  });
});
