import { describe, expect, it } from 'vitest';
import { matchMapPattern } from './match-pattern';

// The regular-expression form the matcher replaced: its answers are the ones the rules were written
// against, so every pattern that form can build must answer alike.
function asRegularExpression(pattern: string): (mapName: string) => boolean {
  const wanted = pattern.toLowerCase().trim();
  if (wanted === '') return () => false;
  if (wanted === '*') return (mapName) => mapName !== '';
  let expression: RegExp;
  try {
    expression = new RegExp(`^${wanted.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*')}$`);
  } catch {
    return (mapName) => mapName !== '' && mapName.toLowerCase().includes(wanted.replace(/\*/g, ''));
  }
  return (mapName) => mapName !== '' && expression.test(mapName.toLowerCase());
}

/** Every text of 0 to `longest` characters drawn from `alphabet`. */
function allTexts(alphabet: string[], longest: number): string[] {
  let texts = [''];
  const all = [''];
  for (let length = 1; length <= longest; length++) {
    texts = texts.flatMap((text) => alphabet.map((c) => text + c));
    all.push(...texts);
  }
  return all;
}

/** Every pair on which the matcher and the regular-expression form disagree. */
function differencesFromRegularExpression(patterns: string[], names: string[]): string[] {
  const differences: string[] = [];
  for (const pattern of patterns) {
    const reference = asRegularExpression(pattern);
    for (const name of names) {
      const want = pattern !== '' && reference(name);
      if (matchMapPattern(name, pattern) !== want)
        differences.push(`${JSON.stringify(name)} ~ ${JSON.stringify(pattern)}: ${want}`);
    }
  }
  return differences;
}

describe('matchMapPattern without a regular expression', () => {
  it('answers as the regular-expression form for every short pattern over stars, marks and escaped characters', () => {
    const patterns = allTexts(['a', 'B', '*', '?', '.', '\\'], 4);
    const names = allTexts(['a', 'b', '.', '\\'], 4);
    expect(differencesFromRegularExpression(patterns, names).slice(0, 10)).toEqual([]);
  });

  it('answers as the regular-expression form where a name or a pattern holds line breaks', () => {
    const patterns = allTexts(['a', '*', '?', '\n'], 4);
    const names = allTexts(['a', '\n', '\r', '\u2028', '\u2029'], 4);
    expect(differencesFromRegularExpression(patterns, names).slice(0, 10)).toEqual([]);
  });

  it.each<[string, string, boolean]>([
    // A pattern that starts with "?", or has one "?" too many, falls to the substring test.
    ['xxaxx', '?a', false],
    ['x?ax', '?a', true],
    ['de_a???b', 'a???', true],
    ['de_aab', 'a???', false],
    ['de_dust2_b', '*dust*??', false],
    ['de_dust??x', '*dust*??', true],
    // "x??" and "*?" keep the meaning of "x?" and "*".
    ['de_dust', 'de_dust2??', true],
    ['de_dust2', 'de_dust2??', true],
    ['de_anything', 'de_*?', true],
    ['de_', 'de_*?', true],
    // Unicode lower-casing on both sides, also where it changes the length.
    ['İZMIR', 'i̇zmir', true],
    ['STRASSE', 'strasse', true],
    ['ΣΊΣΥΦΟΣ_*', 'σίσυφος*', true],
    ['zé_Ünïcode', 'ZÉ_ü*', true],
    // "?" applies to one UTF-16 unit, as it did: the second half of a pair.
    ['😀', '😀?', true],
    ['\ud83d', '😀?', true],
    ['surf_😀_x', 'surf_*_x', true],
    // "*" runs over no line break, as "." does not; typed in the pattern, one matches itself.
    ['ze_one\ntwo', 'ze_*two', false],
    ['ze_one\rtwo', 'ze_*two', false],
    ['ze_one\u2028two', 'ze_*?two', false],
    ['ze_one\u2029two', '*two', false],
    ['ze_one\ntwo', 'ze_one\ntwo', true],
    ['ze_one\ntwo', 'ze_one\n*', true],
    ['ze_onetwo', 'ze_one\n?two', true],
    // The lone star still takes every name.
    ['ze_one\ntwo', '*', true],
  ])('%j against %j: %s', (map, pattern, expected) => {
    expect(matchMapPattern(map, pattern)).toBe(expected);
  });

  it.each<[string, string, boolean]>([
    ['a'.repeat(1300), '*a*a*c', false],
    ['a'.repeat(1300), '*a*a*a*c', false],
    ['a'.repeat(1300), '*a*a*a*a*a*a*a*a*c', false],
    ['a'.repeat(1300), '*a*a*a*a', true],
    [`${'ab'.repeat(700)}c`, '*a*b*a*b*a*b*?c', true],
  ])('a long name against many stars finishes: %#', (map, pattern, expected) => {
    expect(matchMapPattern(map, pattern)).toBe(expected);
  });
});
