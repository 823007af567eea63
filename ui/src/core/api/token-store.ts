// The site account's bearer token. It must never reach the operation log or the console.
import { readStoredText, removeStored, writeStoredText } from '../storage/storage';

const TOKEN_KEY = 'tamel_api_token';

export function getApiToken(): string | null {
  return readStoredText(TOKEN_KEY);
}

/** Without storage the account simply stays signed out. */
export function setApiToken(token: string): void {
  writeStoredText(TOKEN_KEY, token);
}

export function clearApiToken(): void {
  removeStored(TOKEN_KEY);
}

export const apiTokenStore = { getApiToken, setApiToken, clearApiToken };
