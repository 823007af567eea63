// The API base address the user types is used as the prefix of every site request, so it must
// be a plain web address before it is saved.

export function isHttpAddress(text: string): boolean {
  if (text !== text.trim() || !/^https?:\/\//i.test(text)) return false;
  try {
    const url = new URL(text);
    return (url.protocol === 'http:' || url.protocol === 'https:') && url.hostname !== '';
  } catch {
    return false;
  }
}
