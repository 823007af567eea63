// What the monitor remembers between checks, per rule and server, for the whole run: nothing
// stores it, and neither stopping nor removing a rule clears it.

const lastAlertTimes = new Map<string, number>();
const streakMaps = new Map<string, string>();
const streakCounts = new Map<string, number>();
const lastAlertedMaps = new Map<string, string>();
const lastSeenMaps = new Map<string, string>();
// The map seen just before the running streak began.
const seenBeforeStreak = new Map<string, string>();

// The address holds a colon of its own; the rule id comes first, so keys stay distinct.
const keyOf = (id: string, address: string) => `${id}:${address}`;

export function isInCooldown(id: string, address: string, cooldownSeconds: number): boolean {
  const last = lastAlertTimes.get(keyOf(id, address));
  return last !== undefined && Date.now() - last < cooldownSeconds * 1000;
}

export function recordAlertTime(id: string, address: string): void {
  lastAlertTimes.set(keyOf(id, address), Date.now());
}

/** The length of the running streak on this map, this check included. */
export function bumpMatchStreak(id: string, address: string, map: string): number {
  const key = keyOf(id, address);
  if (streakMaps.get(key) !== map) {
    const seen = lastSeenMaps.get(key);
    if (seen === undefined) seenBeforeStreak.delete(key);
    else seenBeforeStreak.set(key, seen);
    streakMaps.set(key, map);
    streakCounts.set(key, 1);
    return 1;
  }
  const next = (streakCounts.get(key) ?? 0) + 1;
  streakCounts.set(key, next);
  return next;
}

export function resetMatchStreak(id: string, address: string): void {
  const key = keyOf(id, address);
  streakMaps.delete(key);
  streakCounts.delete(key);
  seenBeforeStreak.delete(key);
}

/**
 * The server still shows the map of its last alert and has not left it. At the check in which a
 * streak reaches the required count, "left" is judged by the map seen before the streak began:
 * the streak's own checks have shown the map already, so a return after several required
 * matches would otherwise never count as one. A single required match sees no difference.
 */
export function isSameMapAlerted(id: string, address: string, map: string, requiredMatches = 1): boolean {
  const key = keyOf(id, address);
  if (lastAlertedMaps.get(key) !== map) return false;
  const streakJustComplete = streakMaps.get(key) === map && streakCounts.get(key) === requiredMatches;
  const seen = streakJustComplete ? seenBeforeStreak.get(key) : lastSeenMaps.get(key);
  return seen === undefined || seen === map;
}

export function recordAlertedMap(id: string, address: string, map: string): void {
  lastAlertedMaps.set(keyOf(id, address), map);
}

export function recordSeenMap(id: string, address: string, map: string): void {
  lastSeenMaps.set(keyOf(id, address), map);
}

/** For tests only: a fresh run. */
export function forgetCheckMemory(): void {
  for (const map of [lastAlertTimes, streakMaps, streakCounts, lastAlertedMaps, lastSeenMaps, seenBeforeStreak])
    map.clear();
}
