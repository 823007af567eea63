import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { badgeClass } from './badge';
import { Button, buttonClass } from './button';
import { cn } from './cn';
import { ABOVE_DIALOGS, Dialog, DialogHeader } from './dialog';

afterEach(cleanup);

describe('cn', () => {
  it.each([
    [['px-2', false, null, undefined, 'py-1'], 'px-2 py-1'],
    [['h-4 w-4', 'h-5'], 'w-4 h-5'],
    [['bg-blue-600 text-white', 'bg-green-600'], 'text-white bg-green-600'],
    [['text-sm', 'text-white'], 'text-sm text-white'],
  ])('%j gives %s', (classes, joined) => {
    expect(cn(...classes)).toBe(joined);
  });
});

describe('Button', () => {
  it('is a plain button unless told otherwise', () => {
    render(<Button>Go</Button>);
    expect(screen.getByRole('button', { name: 'Go' }).getAttribute('type')).toBe('button');
  });

  it("draws each variant apart, and the caller's colour replaces the variant's", () => {
    expect(buttonClass({ variant: 'danger' })).toContain('bg-red-600');
    expect(buttonClass()).toContain('bg-blue-600');
    expect(buttonClass({}, 'bg-green-600')).not.toContain('bg-blue-600');
    expect(badgeClass({ tone: 'green' })).toContain('emerald');
  });
});

function Frame({
  onBackdropClick,
  onEscape,
  children = <input aria-label="name" />,
}: {
  onBackdropClick?: () => void;
  onEscape?: () => void;
  children?: React.ReactNode;
}) {
  return (
    <Dialog labelledBy="t" onBackdropClick={onBackdropClick} onEscape={onEscape} backdropTestId="backdrop">
      <DialogHeader titleId="t" title="Confirm" />
      {children}
    </Dialog>
  );
}

describe('Dialog', () => {
  it('lies on the body, is labelled by its title and closes only from the backdrop itself', () => {
    const onBackdropClick = vi.fn();
    const { container } = render(<Frame onBackdropClick={onBackdropClick} />);
    expect(container.innerHTML).toBe('');
    const dialog = screen.getByRole('dialog', { name: 'Confirm' });
    fireEvent.click(dialog);
    expect(onBackdropClick).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId('backdrop'));
    expect(onBackdropClick).toHaveBeenCalledOnce();
  });

  it.each([
    ['a press and release on the backdrop closes', 'backdrop', 1],
    ['a press in the box released on the backdrop stays open', 'box', 0],
  ])('%s', (_case, pressedOn, closes) => {
    const onBackdropClick = vi.fn();
    render(<Frame onBackdropClick={onBackdropClick} />);
    const backdrop = screen.getByTestId('backdrop');
    fireEvent.mouseDown(pressedOn === 'box' ? screen.getByRole('textbox') : backdrop);
    fireEvent.mouseUp(backdrop);
    // The browser aims the click at the nearest element holding both ends of the press.
    fireEvent.click(backdrop);
    expect(onBackdropClick).toHaveBeenCalledTimes(closes);
    // The next plain click on the backdrop closes again.
    fireEvent.mouseDown(backdrop);
    fireEvent.click(backdrop);
    expect(onBackdropClick).toHaveBeenCalledTimes(closes + 1);
  });

  it('takes the focus on opening unless a field in it took it', () => {
    render(
      <Frame>
        <p>text</p>
      </Frame>,
    );
    expect(document.activeElement).toBe(screen.getByRole('dialog'));
    cleanup();
    render(
      <Frame>
        <input aria-label="field" autoFocus />
      </Frame>,
    );
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'field' }));
  });

  it('hands Escape to the dialog on top alone, then to the one beneath', () => {
    const outer = vi.fn();
    function Two() {
      const [inner, setInner] = useState(true);
      return (
        <Dialog labelledBy="a" onEscape={outer}>
          <h2 id="a">Outer</h2>
          {inner && (
            <Dialog labelledBy="b" layer="nested" onEscape={() => setInner(false)}>
              <h2 id="b">Inner</h2>
            </Dialog>
          )}
        </Dialog>
      );
    }
    render(<Two />);
    expect(screen.getAllByRole('dialog')).toHaveLength(2);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(outer).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(outer).toHaveBeenCalledOnce();
  });
});

describe('Dialog focus', () => {
  // The trap finds what Tab can reach by the elements' boxes, which jsdom does not lay out.
  beforeEach(() => {
    vi.spyOn(HTMLElement.prototype, 'getClientRects').mockImplementation(function (this: HTMLElement) {
      return (this.isConnected ? [new DOMRect(0, 0, 10, 10)] : []) as unknown as DOMRectList;
    });
  });
  afterEach(() => vi.restoreAllMocks());

  /** The focused button's text, else the focused element's tag. */
  const focused = () => {
    const el = document.activeElement;
    return el instanceof HTMLButtonElement ? el.textContent : el?.tagName;
  };

  it('goes round inside the top dialog both ways, also when it opened together with the one beneath', async () => {
    const user = userEvent.setup();
    render(
      <>
        <button type="button">page</button>
        <Dialog labelledBy="a">
          <h2 id="a">Outer</h2>
          <button type="button">outer</button>
          <Dialog labelledBy="b" layer="nested">
            <h2 id="b">Inner</h2>
            <button type="button">one</button>
            <button type="button">two</button>
          </Dialog>
        </Dialog>
      </>,
    );
    expect(document.activeElement).toBe(screen.getByRole('dialog', { name: 'Inner' }));
    const forward: (string | null | undefined)[] = [];
    for (let i = 0; i < 4; i++) {
      await user.tab();
      forward.push(focused());
    }
    expect(forward).toEqual(['one', 'two', 'one', 'two']);
    const back: (string | null | undefined)[] = [];
    for (let i = 0; i < 3; i++) {
      await user.tab({ shift: true });
      back.push(focused());
    }
    expect(back).toEqual(['one', 'two', 'one']);
  });

  it('lets no click through to the page, but lets one through to the layer marked over the dialogs', async () => {
    const user = userEvent.setup();
    const page = vi.fn();
    const above = vi.fn();
    render(
      <>
        <button type="button" onClick={page}>
          page
        </button>
        <div {...ABOVE_DIALOGS}>
          <button type="button" onClick={above}>
            toast
          </button>
        </div>
        <Dialog labelledBy="a">
          <h2 id="a">Dialog</h2>
          <button type="button">inside</button>
        </Dialog>
      </>,
    );
    // The backdrop lies over the page in a browser; here the click reaches the button itself.
    await user.click(screen.getByRole('button', { name: 'page', hidden: true }));
    expect(page).not.toHaveBeenCalled();
    await user.click(screen.getByRole('button', { name: 'toast', hidden: true }));
    expect(above).toHaveBeenCalledOnce();
  });

  /** Two dialogs, A over the page and B, which opens over A, or in its place. */
  function Flow({ over }: { over: boolean }) {
    const [a, setA] = useState(false);
    const [b, setB] = useState(false);
    const dialogB = b && (
      <Dialog labelledBy="b" layer="nested">
        <h2 id="b">B</h2>
        <button type="button" onClick={() => setB(false)}>
          close B
        </button>
        <button
          type="button"
          onClick={() => {
            setB(false);
            setA(false);
          }}
        >
          close both
        </button>
      </Dialog>
    );
    return (
      <>
        <button type="button" onClick={() => setA(true)}>
          open A
        </button>
        {a && (
          <Dialog labelledBy="a">
            <h2 id="a">A</h2>
            <button type="button" onClick={() => setB(true)}>
              open B
            </button>
            <button
              type="button"
              onClick={() => {
                setA(false);
                setB(true);
              }}
            >
              B instead
            </button>
            {over && dialogB}
          </Dialog>
        )}
        {!over && dialogB}
      </>
    );
  }

  it.each([
    ['B closes: back to its button in A', true, ['open B', 'close B'], 'open B'],
    ['B and A close at once: back to the page', true, ['open B', 'close both'], 'open A'],
    ['B opened as A closed: back to what opened A', false, ['B instead', 'close B'], 'open A'],
  ])('%s', async (_case, over, clicks, focusedAfter) => {
    const user = userEvent.setup();
    render(<Flow over={over} />);
    // Pressed from the keyboard, as a click in jsdom leaves the focus where it was.
    screen.getByRole('button', { name: 'open A' }).focus();
    await user.keyboard('{Enter}');
    for (const name of clicks) {
      screen.getByRole('button', { name }).focus();
      await user.keyboard('{Enter}');
    }
    await waitFor(() => expect(focused()).toBe(focusedAfter));
  });

  it('gives the focus back to a button that was disabled, and so lost it, while its errand opened the dialog', async () => {
    function Check() {
      const [busy, setBusy] = useState(false);
      const [open, setOpen] = useState(false);
      return (
        <>
          <button type="button" disabled={busy} onClick={() => setBusy(true)}>
            check
          </button>
          <button type="button" onClick={() => (setBusy(false), setOpen(true))}>
            answer
          </button>
          {open && (
            <Dialog labelledBy="u">
              <h2 id="u">Update</h2>
              <button type="button" onClick={() => setOpen(false)}>
                later
              </button>
            </Dialog>
          )}
        </>
      );
    }
    render(<Check />);
    const check = screen.getByRole('button', { name: 'check' });
    check.focus();
    fireEvent.click(check);
    // A browser takes the focus from a control that becomes disabled.
    check.blur();
    fireEvent.click(screen.getByRole('button', { name: 'answer' }));
    expect(screen.getByRole('dialog', { name: 'Update' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'later' }));
    await waitFor(() => expect(document.activeElement).toBe(check));
  });
});
