// Lenient readers for the site's JSON: a missing or unusable value takes the default.

export type RawObject = Record<string, unknown>;

export function asObject(value: unknown): RawObject {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as RawObject) : {};
}

export function asArray(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

function textOf(value: unknown): string | undefined {
  if (typeof value === 'string') return value === '' ? undefined : value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return undefined;
}

function numberOf(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? value : undefined;
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value);
    return Number.isFinite(n) ? n : undefined;
  }
  return undefined;
}

function boolOf(value: unknown): boolean | undefined {
  if (typeof value === 'boolean') return value;
  if (typeof value === 'number') return value !== 0;
  if (value === 'true' || value === 'false') return value === 'true';
  return undefined;
}

/** Texts fall back when the first key is missing or empty. */
export function readText(raw: RawObject, key: string, fallbackKey: string | null, fallback: string): string {
  return textOf(raw[key]) ?? (fallbackKey ? textOf(raw[fallbackKey]) : undefined) ?? fallback;
}

/** Numbers and flags fall back only when the first key is missing or null. */
function readWith<T>(
  of: (v: unknown) => T | undefined,
  raw: RawObject,
  key: string,
  fallbackKey: string | null,
  fallback: T,
): T {
  const first = raw[key];
  if (first !== undefined && first !== null) return of(first) ?? fallback;
  if (fallbackKey === null) return fallback;
  const second = raw[fallbackKey];
  return second !== undefined && second !== null ? (of(second) ?? fallback) : fallback;
}

export const readNumber = (raw: RawObject, key: string, fallbackKey: string | null, fallback: number) =>
  readWith(numberOf, raw, key, fallbackKey, fallback);

export const readBool = (raw: RawObject, key: string, fallbackKey: string | null, fallback: boolean) =>
  readWith(boolOf, raw, key, fallbackKey, fallback);

export function optionalNumber(raw: RawObject, key: string): number | undefined {
  return raw[key] === null ? undefined : numberOf(raw[key]);
}

export function optionalText(raw: RawObject, key: string): string | undefined {
  return textOf(raw[key]);
}
