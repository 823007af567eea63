// Map-name patterns: "*" stands for any run of characters, everything else is taken literally
// except "?", which keeps its regular-expression meaning; the pattern must cover the whole name.

const ESCAPED = /[.+^${}()|[\]\\]/g;

export function matchMapPattern(mapName: string, pattern: string): boolean {
  if (!mapName || !pattern) return false;
  const map = mapName.toLowerCase();
  const wanted = pattern.toLowerCase().trim();
  if (wanted === '') return false;
  if (wanted === '*') return true;
  let expression: RegExp;
  try {
    expression = new RegExp(`^${wanted.replace(ESCAPED, '\\$&').replace(/\*/g, '.*')}$`);
  } catch {
    return map.includes(wanted.replace(/\*/g, ''));
  }
  return expression.test(map);
}
