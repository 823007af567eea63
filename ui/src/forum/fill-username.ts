/** Puts the user's name into a translated text; a "$" in the name stays a plain character. */
export function fillUsername(text: string, username: string): string {
  return text.replace('{username}', () => username);
}
