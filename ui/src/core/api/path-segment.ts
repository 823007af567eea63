import { apiTexts } from './api-texts';

/**
 * Puts a server id from site data into one path segment. "/", "?", "#", "%" and "\" are
 * escaped so the id cannot reach another endpoint; ":" stays so that "host:port" ids read
 * as the site expects. A bare "." or ".." would be folded away by URL parsing whatever its
 * encoding, so it is refused before anything is sent.
 */
export function pathSegment(value: string | number): string {
  const text = String(value);
  if (text === '' || text === '.' || text === '..') throw new Error(apiTexts.invalidPathSegment(text));
  return encodeURIComponent(text).replace(/%3A/gi, ':');
}
