import { afterEach, beforeEach, expect, it, vi, type MockInstance } from 'vitest';
import { installTestBridge, removeTestBridge } from '../shell/test-bridge';
import { clearCredentials, hasStoredCredentials, loadCredentials, saveCredentials } from './secure-storage';

let consoleError: MockInstance<typeof console.error>;
beforeEach(() => {
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(removeTestBridge);

it('passes the commands their named arguments and answers their values unchanged', async () => {
  const saved = { success: true, message: '凭据已安全保存', steamid64: '7656', securecode: null };
  const loaded = { success: true, message: '凭据加载成功', steamid64: '7656', securecode: 'code' };
  const cleared = { success: true, message: '凭据已清除', steamid64: null, securecode: null };
  const calls = installTestBridge(
    (cmd) =>
      ({
        save_credentials: saved,
        load_credentials: loaded,
        clear_credentials: cleared,
        has_stored_credentials: true,
      })[cmd],
  );
  expect(await saveCredentials('7656', 'code')).toEqual(saved);
  expect(await loadCredentials()).toEqual(loaded);
  expect(await clearCredentials()).toEqual(cleared);
  expect(await hasStoredCredentials()).toBe(true);
  expect(calls).toEqual([
    { cmd: 'save_credentials', args: { steamid64: '7656', securecode: 'code' } },
    { cmd: 'load_credentials', args: {} },
    { cmd: 'clear_credentials', args: {} },
    { cmd: 'has_stored_credentials', args: {} },
  ]);
  expect(consoleError).not.toHaveBeenCalled();
});

it('turns a native rejection into a failure record carrying its text', async () => {
  const text = '凭据与当前设备不匹配，可能已被复制。请重新登录。';
  installTestBridge(() => {
    throw text;
  });
  expect(await loadCredentials()).toEqual({ success: false, message: text });
  expect(await saveCredentials('a', 'b')).toEqual({ success: false, message: text });
  expect(await clearCredentials()).toEqual({ success: false, message: text });
  expect(await hasStoredCredentials()).toBe(false);
  expect(consoleError.mock.calls.map((c) => c[0])).toEqual([
    '[SecureStorage] Failed to load credentials:',
    '[SecureStorage] Failed to save credentials:',
    '[SecureStorage] Failed to clear credentials:',
    '[SecureStorage] Failed to check credentials:',
  ]);
  // Each line is followed by the failure itself.
  expect(consoleError.mock.calls.map((c) => c.slice(1))).toEqual([[text], [text], [text], [text]]);
});

it('outside the desktop program answers failures without throwing', async () => {
  removeTestBridge();
  expect(await loadCredentials()).toEqual({ success: false, message: 'desktop shell not available' });
  expect(await hasStoredCredentials()).toBe(false);
});
