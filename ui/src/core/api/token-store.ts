// The site account's bearer token. It must never reach the operation log or the console.

const TOKEN_KEY = 'tamel_api_token';

export function getApiToken(): string | null {
  try {
    return localStorage.getItem(TOKEN_KEY);
  } catch {
    return null;
  }
}

export function setApiToken(token: string): void {
  try {
    localStorage.setItem(TOKEN_KEY, token);
  } catch {
    // Without storage the account simply stays signed out.
  }
}

export function clearApiToken(): void {
  try {
    localStorage.removeItem(TOKEN_KEY);
  } catch {
    // Nothing stored that could be removed.
  }
}

export const apiTokenStore = { getApiToken, setApiToken, clearApiToken };
