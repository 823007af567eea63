import type { CSSProperties } from 'react';

// The chosen image is always a data URL read from a local file; anything else
// in storage is ignored rather than fetched.
const IMAGE_DATA_URL = /^data:image\/[a-z0-9.+-]+[;,]/i;

/** Quotes a value for url("…") so it stays one token, whatever it holds. */
export function cssUrl(value: string): string {
  const escaped = value.replace(/["\\\n\r\f]/g, (c) => `\\${c.charCodeAt(0).toString(16)} `);
  return `url("${escaped}")`;
}

/** The page background: the image, covering and fixed, or else nothing. */
export function backgroundImageStyle(image: string): CSSProperties | undefined {
  if (!IMAGE_DATA_URL.test(image)) return undefined;
  return {
    backgroundImage: cssUrl(image),
    backgroundSize: 'cover',
    backgroundPosition: 'center',
    backgroundRepeat: 'no-repeat',
    backgroundAttachment: 'fixed',
  };
}
