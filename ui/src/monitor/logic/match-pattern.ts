// Map-name patterns: "*" stands for any run of characters but line breaks (as "." does in a regular
// expression), everything else is taken literally except "?", which makes the character before it
// optional; the pattern must cover the whole name.
//
// Hand-written in place of a regular expression: a game server picks its map name, and a
// backtracking engine takes minutes on a long name against a few stars. This runs the pattern as a
// set of positions stepped once per character of the name, so it takes time name × pattern.

type Step = { any: true } | { any: false; unit: number; optional: boolean };

/** The pattern's steps, or null where a "?" has nothing to make optional (first, or one too many). */
function compile(pattern: string): Step[] | null {
  const steps: Step[] = [];
  let marks = 0;
  for (let i = 0; i < pattern.length; i++) {
    const unit = pattern.charCodeAt(i);
    if (unit === 0x2a /* * */) {
      steps.push({ any: true });
      marks = 0;
    } else if (unit === 0x3f /* ? */) {
      const last = steps.at(-1);
      marks += 1;
      // "x?" and the lazy "x??" mean the same; "*?" is a lazy star; one more has nothing to repeat.
      if (!last || marks > (last.any ? 1 : 2)) return null;
      if (!last.any) last.optional = true;
    } else {
      steps.push({ any: false, unit, optional: false });
      marks = 0;
    }
  }
  return steps;
}

/** The units a regular expression's "." does not take: \n, \r, U+2028 and U+2029. */
function isLineTerminator(unit: number): boolean {
  return unit === 0x0a || unit === 0x0d || unit === 0x2028 || unit === 0x2029;
}

/** Marks every position reachable from a marked one without reading a character. */
function skipOptional(steps: Step[], active: Uint8Array): void {
  for (let i = 0; i < steps.length; i++) {
    const step = steps[i];
    if (active[i] && (step.any || step.optional)) active[i + 1] = 1;
  }
}

function matchesWhole(name: string, steps: Step[]): boolean {
  let active = new Uint8Array(steps.length + 1);
  let next = new Uint8Array(steps.length + 1);
  active[0] = 1;
  skipOptional(steps, active);
  for (let n = 0; n < name.length; n++) {
    const unit = name.charCodeAt(n);
    next.fill(0);
    let alive = false;
    for (let i = 0; i < steps.length; i++) {
      if (!active[i]) continue;
      const step = steps[i];
      if (step.any) {
        if (isLineTerminator(unit)) continue;
        next[i] = 1;
        alive = true;
      } else if (step.unit === unit) {
        next[i + 1] = 1;
        alive = true;
      }
    }
    if (!alive) return false;
    skipOptional(steps, next);
    [active, next] = [next, active];
  }
  return active[steps.length] === 1;
}

export function matchMapPattern(mapName: string, pattern: string): boolean {
  if (!mapName || !pattern) return false;
  const map = mapName.toLowerCase();
  const wanted = pattern.toLowerCase().trim();
  if (wanted === '') return false;
  if (wanted === '*') return true;
  const steps = compile(wanted);
  if (!steps) return map.includes(wanted.replace(/\*/g, ''));
  return matchesWhole(map, steps);
}
