// Map-name matcher benchmark: ordinary rule patterns against ordinary map names, and long names a
// game server may choose against patterns with several stars, each beside the regular-expression
// form the matcher replaced. Prints figures and ratios; asserts nothing.
import { performance } from 'node:perf_hooks';

const [bundle] = process.argv.slice(2);
const { matchMapPattern } = await import(bundle);

// The replaced form: each "*" became ".*" of a backtracking expression.
function asRegularExpression(mapName, pattern) {
  if (!mapName || !pattern) return false;
  const map = mapName.toLowerCase();
  const wanted = pattern.toLowerCase().trim();
  if (wanted === '') return false;
  if (wanted === '*') return true;
  let expression;
  try {
    expression = new RegExp(`^${wanted.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*')}$`);
  } catch {
    return map.includes(wanted.replace(/\*/g, ''));
  }
  return expression.test(map);
}

/** Median milliseconds of one call of `fn`, over rounds that together take about `budgetMs`. */
function time(fn, budgetMs = 300) {
  const start = performance.now();
  fn();
  const once = performance.now() - start;
  const rounds = Math.max(3, Math.min(2000, Math.floor(budgetMs / Math.max(once, 0.001))));
  const samples = [];
  for (let i = 0; i < rounds; i++) {
    const t = performance.now();
    fn();
    samples.push(performance.now() - t);
  }
  return samples.sort((a, b) => a - b)[Math.floor(samples.length / 2)];
}

const fmt = (ms) => (ms < 1 ? `${(ms * 1000).toFixed(1)} µs` : `${ms.toFixed(1)} ms`);

// 1. One check's worth of ordinary work: 100 servers' maps against 20 rules of 3 patterns.
const maps = Array.from({ length: 100 }, (_, i) => ['ze_', 'de_', 'surf_', 'zm_', 'bhop_'][i % 5] + `map_${i}_v${i % 7}`);
const patterns = Array.from({ length: 60 }, (_, i) => ['ze_*', '*dust*', 'de_mirage', 'surf_*_v3', 'ZM_?map*', 'bhop_*_v?'][i % 6]);
const check = (match) => () => {
  let hits = 0;
  for (const map of maps) for (const pattern of patterns) if (match(map, pattern)) hits++;
  return hits;
};
const ordinaryNew = time(check(matchMapPattern));
const ordinaryOld = time(check(asRegularExpression));
console.info('one check: 100 map names x 60 patterns (6,000 tests)');
console.info(`  matcher                    ${fmt(ordinaryNew)}  (ratio ${(ordinaryNew / ordinaryOld).toFixed(2)}x the regular expression)`);
console.info(`  regular expression         ${fmt(ordinaryOld)}`);

// 2. A long name against stars: the regular expression backtracks, growing with the name to the
//    power of the stars; the matcher grows with name x pattern. The old form runs only where it ends
//    within seconds.
console.info('long names of "a" against star patterns that cannot match');
for (const [pattern, lengths, oldUpTo] of [
  ['*a*a*c', [200, 1300, 5000], 1300],
  ['*a*a*a*c', [200, 1300, 5000], 200],
  ['*a*a*a*a*a*a*a*a*c', [1300, 5000], 0],
]) {
  for (const length of lengths) {
    const name = 'a'.repeat(length);
    const matcher = time(() => matchMapPattern(name, pattern));
    const old = length <= oldUpTo ? time(() => asRegularExpression(name, pattern), 2000) : undefined;
    const against = old === undefined ? 'regular expression not run (minutes or more)' : `regular expression ${fmt(old)}, ratio ${(matcher / old).toFixed(5)}x`;
    console.info(`  ${pattern.padEnd(20)} ${String(length).padStart(5)} chars  matcher ${fmt(matcher).padStart(9)}  (${against})`);
  }
}
