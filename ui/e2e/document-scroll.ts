// The document is the page's one scroller, and it scrolls smoothly: what the tests need to move it,
// to wait until it stands still, and to walk the focus through a page with the keyboard.
import { expect, type Page } from '@playwright/test';

/**
 * Resolves once the document, and the focused control with it, has stood still for two frames: a
 * smooth scroll moves them every frame.
 */
export const scrollSettled = (page: Page) =>
  page.evaluate(
    () =>
      new Promise<void>((done) => {
        const where = () => `${window.scrollY} ${document.activeElement?.getBoundingClientRect().top}`;
        let last = '';
        const look = () => {
          if (where() === last) return done();
          last = where();
          requestAnimationFrame(() => requestAnimationFrame(look));
        };
        requestAnimationFrame(look);
      }),
  );

/** Scrolls the document at once to `top`, or to its end. */
export const scrollDocument = (page: Page, top: number | 'end') =>
  page.evaluate(
    (y) => window.scrollTo({ top: y === 'end' ? document.documentElement.scrollHeight : y, behavior: 'instant' }),
    top,
  );

/**
 * What is wrong with where the focused control shows, or null: it must lie wholly inside the
 * window beside the scroll bar, below the header, and off the monitor's floating button.
 */
export function focusedControlProblem(page: Page) {
  return page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null;
    if (!el || el === document.body) return null;
    const box = el.getBoundingClientRect();
    const header = document.querySelector('header')!.getBoundingClientRect();
    const problems: string[] = [];
    if (!el.closest('header')) {
      if (box.top < header.bottom - 0.5) problems.push('under the header');
      if (box.bottom > window.innerHeight + 0.5) problems.push('below the window');
      if (box.left < -0.5 || box.right > document.documentElement.clientWidth + 0.5) problems.push('beside the window');
    }
    const floating = document.querySelector<HTMLElement>('[data-testid="monitor-floating-toggle"]');
    if (floating?.checkVisibility() && floating !== el) {
      const b = floating.getBoundingClientRect();
      if (box.left < b.right && box.right > b.left && box.top < b.bottom && box.bottom > b.top)
        problems.push('under the floating button');
    }
    if (problems.length === 0) return null;
    const name = (el.getAttribute('aria-label') || el.textContent || el.getAttribute('placeholder') || el.tagName)
      .trim()
      .slice(0, 40);
    return `${name}: ${problems.join(', ')}`;
  });
}

/**
 * Where the focused control comes to rest: null once it shows clear, else its problem when it has
 * not come clear within the expect time-out. A smooth scroll may start some frames after the focus
 * moved, so one still moment alone does not tell.
 */
async function restingProblem(page: Page) {
  let problem: string | null = null;
  try {
    await expect
      .poll(async () => {
        await scrollSettled(page);
        problem = await focusedControlProblem(page);
        return problem;
      })
      .toBeNull();
  } catch {
    // The caller reports the problem.
  }
  return problem;
}

/**
 * Presses `key` until the focus has been inside `within` and left it again (or `maxSteps`), and
 * answers how many controls inside it took the focus, and the first one that did not come to rest
 * clear, with where it stayed.
 */
export async function walkFocus(page: Page, key: 'Tab' | 'Shift+Tab', within: string, maxSteps = 400) {
  const hidden: string[] = [];
  let reached = 0;
  for (let step = 0; step < maxSteps; step++) {
    await page.keyboard.press(key);
    const inside = await page.evaluate((sel) => !!document.activeElement?.closest(sel), within);
    if (!inside && reached > 0) break;
    if (!inside) continue;
    reached += 1;
    const problem = await restingProblem(page);
    if (problem) {
      hidden.push(problem);
      break;
    }
  }
  return { reached, hidden };
}

/** Focuses the last control inside `within` that takes the keyboard's focus, as a start for Shift+Tab. */
export async function focusLast(page: Page, within: string) {
  await page.evaluate((sel) => {
    const controls = [
      ...document.querySelectorAll<HTMLElement>(
        `${sel} :is(a[href], button, input, select, textarea, summary, [tabindex]:not([tabindex="-1"]))`,
      ),
    ].filter((el) => !el.matches(':disabled') && el.checkVisibility());
    const last = controls.at(-1)!;
    last.focus();
    // A script's focus scrolls once, smoothly; a page still settling can leave the start of the
    // walk out of sight, which is not what the walk checks.
    last.scrollIntoView({ block: 'nearest', behavior: 'instant' });
  }, within);
  expect(await restingProblem(page)).toBeNull();
}
