// The device-bound credential file of the forum login, through the native commands. None of these
// functions throws: every failure, also a page outside the desktop program, comes back as a result.
import { invokeCommand, type Commands, type CredentialResult } from '../shell/commands';

export type { CredentialResult } from '../shell/commands';

type CredentialCommand = 'save_credentials' | 'load_credentials' | 'clear_credentials';

export function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return typeof failure === 'string' ? failure : String(failure);
}

async function credentialCall<K extends CredentialCommand>(
  cmd: K,
  args: Commands[K]['args'],
  line: string,
): Promise<CredentialResult> {
  try {
    return await invokeCommand(cmd, args);
  } catch (failure) {
    // Native rejections name the step that failed, never the stored values.
    console.error(line, failure);
    return { success: false, message: failureText(failure) };
  }
}

export function saveCredentials(steamid64: string, securecode: string): Promise<CredentialResult> {
  return credentialCall('save_credentials', { steamid64, securecode }, '[SecureStorage] Failed to save credentials:');
}

export function loadCredentials(): Promise<CredentialResult> {
  return credentialCall('load_credentials', {}, '[SecureStorage] Failed to load credentials:');
}

export function clearCredentials(): Promise<CredentialResult> {
  return credentialCall('clear_credentials', {}, '[SecureStorage] Failed to clear credentials:');
}

export async function hasStoredCredentials(): Promise<boolean> {
  try {
    return await invokeCommand('has_stored_credentials', {});
  } catch (failure) {
    console.error('[SecureStorage] Failed to check credentials:', failure);
    return false;
  }
}

export const secureStorage = { saveCredentials, loadCredentials, clearCredentials, hasStoredCredentials };
