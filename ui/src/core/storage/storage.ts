// The one road to the web view's local storage; settings use it through core/settings. Storage can
// be missing, refuse access or be full; none of that may break the page: a read gives null, a write
// reports and goes on.

/** The part of a storage area the page uses; tests hand in their own. */
export type StorageArea = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

/** Turns a stored text into a value, or undefined when the text is no such value. */
export type Decoder<T> = (text: string) => T | undefined;

/** Called with the failure when a write or removal did not happen. */
export type OnFailure = (error: unknown) => void;

// Reaching `localStorage` itself throws where the page may not use storage.
const pageStorage = (): StorageArea => globalThis.localStorage;

/** The stored text, or null when the key is missing or storage cannot be read. */
export function readStoredText(key: string, area?: Pick<StorageArea, 'getItem'>): string | null {
  try {
    return (area ?? pageStorage()).getItem(key);
  } catch {
    return null;
  }
}

/** Stores the text; never throws. Tells whether it was stored. */
export function writeStoredText(
  key: string,
  text: string,
  onFailure?: OnFailure,
  area?: Pick<StorageArea, 'setItem'>,
): boolean {
  try {
    (area ?? pageStorage()).setItem(key, text);
    return true;
  } catch (error) {
    onFailure?.(error);
    return false;
  }
}

/** Removes the key; never throws. */
export function removeStored(key: string, onFailure?: OnFailure): void {
  try {
    pageStorage().removeItem(key);
  } catch (error) {
    onFailure?.(error);
  }
}

/** Decoders for the forms the page stores. */
export const decode = {
  /** A decimal text read as `parseInt` reads it ("30s" is 30); no leading number is no value. */
  integer: (text: string): number | undefined => {
    const value = parseInt(text, 10);
    return Number.isNaN(value) ? undefined : value;
  },
  /** Any JSON value; damaged text is no value. */
  json: (text: string): unknown => {
    try {
      return JSON.parse(text) as unknown;
    } catch {
      return undefined;
    }
  },
  /** Exactly one of the given texts. */
  oneOf:
    <T extends string>(values: readonly T[]): Decoder<T> =>
    (text) =>
      (values as readonly string[]).includes(text) ? (text as T) : undefined,
};

/** The text form of a flag. */
export const flagText = (on: boolean): string => (on ? 'true' : 'false');
