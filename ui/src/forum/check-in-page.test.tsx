import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { LoginModal } from '../accounts';
import { SERVICE_DEFAULT_TIMEOUT_MS } from '../shell/http/service-limits';
import { boundedServiceAnswer } from '../shell/http/test-silent-service';
import { installDesktop } from '../shell/test-desktop';
import { useSampleForum } from '../core/test/test-forum';
import { useFakeTimeouts } from '../core/test/test-clock';
import { UserProvider } from '../accounts';
import { CLIENT_USER_AGENT } from '../core/api/config';
import { I18nProvider } from '../core/i18n/i18n-provider';
import { CHECKIN_ID, SAMPLE_ACCOUNT } from '../../../tools/sample-forum-api/forum-api.mjs';
import { CheckInPage } from './check-in-page';
import { FORUM_URL } from './forum-address';

const { forum, consoleLines } = useSampleForum({ withAccount: false, language: 'en' });

const storedFile = { steamid64: SAMPLE_ACCOUNT.steamid64, securecode: SAMPLE_ACCOUNT.securecode };
const checkIns = () => forum.control.requests().filter((r) => r.method === 'POST' && r.path.endsWith(CHECKIN_ID));

function renderTab() {
  render(
    <I18nProvider>
      <UserProvider>
        <CheckInPage />
        <LoginModal />
      </UserProvider>
    </I18nProvider>,
  );
}

/** The page's own fetch, sent to the forum stand-in instead of the forum. */
function pageFetchToForum() {
  const real = globalThis.fetch.bind(globalThis);
  return vi
    .spyOn(globalThis, 'fetch')
    .mockImplementation((input, init) => real(String(input).replace(FORUM_URL, forum.url), init));
}

async function signedIn(options: Parameters<typeof installDesktop>[0] = {}) {
  const app = installDesktop({ hosts: { [FORUM_URL]: forum.url }, file: storedFile, ...options });
  renderTab();
  await screen.findByText('Logged in: sample_forum_user');
  return app;
}

const checkIn = () => fireEvent.click(screen.getByRole('button', { name: /Check In Now/ }));
const result = () => screen.findByTestId('checkin-result');

it('signed out, the button opens the login dialog and sends nothing', async () => {
  installDesktop({ hosts: { [FORUM_URL]: forum.url } });
  renderTab();
  expect(screen.getByText('Login required for check-in')).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: /Please Login/ }));
  expect(screen.getByRole('dialog', { name: '用户登录' })).toBeTruthy();
  fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: '关闭' }));
  fireEvent.click(screen.getByRole('button', { name: 'Click to Login' }));
  expect(screen.getByRole('dialog', { name: '用户登录' })).toBeTruthy();
  expect(checkIns()).toEqual([]);
});

describe("through the program's HTTP service", () => {
  it("posts uid and auth with the client's agent; success is green, a second check-in yellow", async () => {
    await signedIn();
    expect(screen.getByText('Secure login via SteamID64')).toBeTruthy();
    checkIn();
    expect(screen.getByRole('button', { name: /Checking in/ })).toBeTruthy();
    const first = await result();
    expect(first.textContent).toBe('签到成功，获得 10 积分');
    expect(first.getAttribute('data-status')).toBe('success');
    const [sent] = checkIns();
    expect(sent.body).toBe('uid=1001&auth=sample-auth');
    expect(sent.headers['content-type']).toBe('application/x-www-form-urlencoded');
    expect(sent.headers['user-agent']).toBe(CLIENT_USER_AGENT);
    checkIn();
    await waitFor(() => expect(screen.getByTestId('checkin-result').textContent).toBe('今天已经签到过了'));
    expect(screen.getByTestId('checkin-result').getAttribute('data-status')).toBe('notice');
    expect(JSON.stringify(consoleLines)).not.toContain('sample-auth');
  });

  it.each([
    ['no message', { status: 1 }, '签到完成', 'success'],
    ['status 0', { status: 0, message: 'already' }, 'already', 'notice'],
    ['no status', { message: 'hm' }, 'hm', 'notice'],
    ['the text "1"', { status: '1', message: 'text one' }, 'text one', 'notice'],
    ['a message that is no text', { status: 1, message: { html: '<b>x</b>' } }, '签到完成', 'success'],
    [
      'markup in the message',
      { status: 1, message: '<img src=x onerror=alert(1)>' },
      '<img src=x onerror=alert(1)>',
      'success',
    ],
  ])('an answer with %s', async (_name, body, message, kind) => {
    forum.control.setRules([{ id: CHECKIN_ID, status: 200, body }]);
    await signedIn();
    checkIn();
    const shown = await result();
    expect(shown.textContent).toBe(message);
    expect(shown.getAttribute('data-status')).toBe(kind);
    expect(shown.querySelector('img')).toBeNull();
  });
});

describe("the page's fetch as the second road", () => {
  it("a status 500 through the program is sent again through the page's fetch", async () => {
    forum.control.setRules([{ id: CHECKIN_ID, status: 500, body: 'down', times: 1 }]);
    await signedIn();
    const pageFetch = pageFetchToForum();
    checkIn();
    expect((await result()).textContent).toBe('签到成功，获得 10 积分');
    expect(checkIns()).toHaveLength(2);
    const second = checkIns()[1];
    expect(second.body).toBe('uid=1001&auth=sample-auth');
    expect(second.headers['x-client-ua']).toBe(CLIENT_USER_AGENT);
    const own = pageFetch.mock.calls.find(([input]) => String(input).startsWith(FORUM_URL));
    expect(own?.[1]).toMatchObject({ method: 'POST', credentials: 'include' });
    expect(consoleLines.some((l) => String(l[0]).startsWith('[CheckIn]'))).toBe(true);
  });

  it("the second attempt's failure is the one shown", async () => {
    forum.control.setRules([{ id: CHECKIN_ID, status: 502, body: 'bad gateway' }]);
    await signedIn();
    pageFetchToForum();
    checkIn();
    expect((await screen.findByRole('alert')).textContent).toBe('请求失败: 502');
    expect(checkIns()).toHaveLength(2);
    expect((screen.getByRole('button', { name: /Check In Now/ }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('a body that is not JSON through the program is also sent again', async () => {
    forum.control.setRules([{ id: CHECKIN_ID, badJson: true, times: 1 }]);
    await signedIn();
    pageFetchToForum();
    checkIn();
    expect((await result()).getAttribute('data-status')).toBe('success');
    expect(checkIns()).toHaveLength(2);
  });

  it.each([
    ['a fetch that reaches no server', new TypeError('Failed to fetch'), '网络请求失败，请检查网络连接'],
    ['a fetch that reaches no server, in WebKit words', new TypeError('Load failed'), '网络请求失败，请检查网络连接'],
    ['another error', new Error('boom'), 'boom'],
    ['a thrown value that is no error', 'odd', '签到请求失败，请稍后重试'],
  ])('%s', async (_name, failure, text) => {
    // The program's road is refused; the login itself still goes through.
    await signedIn({
      hosts: { [FORUM_URL + '/plugin.php?id=' + CHECKIN_ID]: 'http://127.0.0.1:9', [FORUM_URL]: forum.url },
    });
    vi.spyOn(globalThis, 'fetch').mockRejectedValue(failure);
    checkIn();
    expect((await screen.findByRole('alert')).textContent).toBe(text);
  });
});

/** The program's HTTP service as it behaves: it sends the post and ends it at the bound the page gave. */
const boundedService = {
  http: (args: Record<string, unknown>, send: () => Promise<unknown>) => boundedServiceAnswer(args.timeout, send()),
};
const SLOW_FORUM_MS = 25_000;
const busyButton = () => screen.getByRole('button', { name: /Checking in/ }) as HTMLButtonElement;
// Which road each post at the forum came by: only the page's own fetch sends X-Client-UA.
const roadsOfPosts = () => checkIns().map((post) => ('x-client-ua' in post.headers ? 'page' : 'program'));

describe('a forum that answers after 25 s', () => {
  it.each([
    ["the first road, the program's HTTP service", [{ id: CHECKIN_ID, delayMs: SLOW_FORUM_MS }], ['program']],
    [
      "the second road, the page's own fetch",
      [
        { id: CHECKIN_ID, status: 500, body: 'down', times: 1 },
        { id: CHECKIN_ID, delayMs: SLOW_FORUM_MS },
      ],
      ['program', 'page'],
    ],
  ])('is waited for on %s: its answer shows, and nothing is posted again', async (_road, rules, roads) => {
    await signedIn(boundedService);
    forum.control.setRules(rules);
    pageFetchToForum();
    useFakeTimeouts();
    checkIn();
    await vi.waitFor(() => expect(roadsOfPosts()).toEqual(roads), { interval: 0 });
    await act(() => vi.advanceTimersByTimeAsync(SLOW_FORUM_MS));
    await vi.waitFor(() => expect(screen.getByTestId('checkin-result').textContent).toBe('签到成功，获得 10 积分'), {
      interval: 0,
    });
    expect(roadsOfPosts()).toEqual(roads);
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('a forum that takes each post and never answers', () => {
  it('each road waits as long as the HTTP service does, then the error shows and the button works again', async () => {
    await signedIn(boundedService);
    forum.control.setRules([{ id: CHECKIN_ID, hold: true }]);
    const pageFetch = pageFetchToForum();
    // The page's own fetch asks for the forum's address; the service's stand-in, for the forum's stand-in.
    const pagePosts = () => pageFetch.mock.calls.filter(([input]) => String(input).startsWith(FORUM_URL)).length;
    useFakeTimeouts();
    checkIn();
    await vi.waitFor(() => expect(roadsOfPosts()).toEqual(['program']), { interval: 0 });
    await act(() => vi.advanceTimersByTimeAsync(SERVICE_DEFAULT_TIMEOUT_MS - 1));
    expect(pagePosts()).toBe(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    // The page's own post has reached the forum, which holds it.
    await vi.waitFor(() => expect(roadsOfPosts()).toEqual(['program', 'page']), { interval: 0 });
    await act(() => vi.advanceTimersByTimeAsync(SERVICE_DEFAULT_TIMEOUT_MS - 1));
    expect(busyButton().disabled).toBe(true);
    await act(() => vi.advanceTimersByTimeAsync(1));
    await vi.waitFor(() => expect(screen.queryByRole('alert')?.textContent).toBe('签到请求失败，请稍后重试'), {
      interval: 0,
    });
    expect((screen.getByRole('button', { name: /Check In Now/ }) as HTMLButtonElement).disabled).toBe(false);
    expect(roadsOfPosts()).toEqual(['program', 'page']);
  });
});

describe('go to forum', () => {
  it('opens the forum window', async () => {
    const app = await signedIn({ commands: { open_forum_window: () => null } });
    fireEvent.click(screen.getByRole('button', { name: 'Go to Forum' }));
    await waitFor(() => expect(app.callsOf('open_forum_window')).toEqual([{}]));
    expect(app.callsOf('plugin:opener|open_url')).toEqual([]);
  });

  it("a refused window hands the forum to the system's browser", async () => {
    const app = await signedIn({
      commands: {
        open_forum_window: () => {
          throw 'Command open_forum_window is not implemented yet';
        },
      },
    });
    fireEvent.click(screen.getByRole('button', { name: 'Go to Forum' }));
    await waitFor(() => expect(app.callsOf('plugin:opener|open_url')).toEqual([{ url: FORUM_URL }]));
  });
});
