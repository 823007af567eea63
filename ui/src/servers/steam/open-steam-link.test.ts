import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearLog, getLogEntries } from '../../core/log/operation-log';
import { installTestBridge, removeTestBridge } from '../../shell/test-bridge';
import { openSteamLink, pageNavigation } from './open-steam-link';

afterEach(() => {
  removeTestBridge();
  clearLog();
});

const LINK = 'steam://connect/1.2.3.4:27015';

describe('openSteamLink', () => {
  it('hands the link to the opener service inside the program and stays on the page', async () => {
    const calls = installTestBridge();
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    const openWindow = vi.spyOn(pageNavigation, 'openWindow').mockImplementation(() => {});
    await openSteamLink(LINK, 'Join', 'window');
    expect(calls).toEqual([{ cmd: 'plugin:opener|open_url', args: { url: LINK } }]);
    expect(assign).not.toHaveBeenCalled();
    expect(openWindow).not.toHaveBeenCalled();
  });

  it('falls back to the page when the opener refuses, and logs it', async () => {
    installTestBridge(() => {
      throw 'Scoped command argument at position 0 was found, but failed regex validation';
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    await openSteamLink(LINK, 'Join');
    expect(assign).toHaveBeenCalledWith(LINK);
    expect(getLogEntries().map((e) => [e.level, e.tag, e.message])).toEqual([
      [
        'error',
        'Join',
        'Failed to open Steam: Scoped command argument at position 0 was found, but failed regex validation',
      ],
    ]);
  });

  it('uses the page itself outside the program', async () => {
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    const openWindow = vi.spyOn(pageNavigation, 'openWindow').mockImplementation(() => {});
    await openSteamLink(LINK, 'Join');
    await openSteamLink(LINK, 'Join', 'window');
    expect(assign).toHaveBeenCalledWith(LINK);
    expect(openWindow).toHaveBeenCalledWith(LINK);
    expect(getLogEntries()).toEqual([]);
  });
});
