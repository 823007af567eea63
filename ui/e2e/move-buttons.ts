// Where a favourite's move buttons show on hover, measured the same way on both favourites tabs.
import { expect, type Locator } from '@playwright/test';

interface Box {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

const apart = (a: Box, b: Box) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;

/**
 * Hovers `view` (a server card or row) and checks its move buttons: on a card inside it, clear of
 * its rounded corner (16 px) and of the status pill; beside a row, off it altogether.
 */
export async function expectMoveButtonsPlaced(view: Locator, viewMode: 'card' | 'list') {
  await view.hover();
  // The buttons come right after the view they move.
  await expect(view.locator('xpath=following-sibling::*[1]')).toHaveCSS('opacity', '1');
  const boxes = await view.evaluate((el, card) => {
    const plain = (b: DOMRect) => ({ left: b.left, right: b.right, top: b.top, bottom: b.bottom });
    const buttonBox = el.nextElementSibling!.getBoundingClientRect();
    // The pill is the label around the status dot.
    const pill = card ? el.querySelector('span > span.rounded-full')!.parentElement!.getBoundingClientRect() : null;
    return { buttons: plain(buttonBox), own: plain(el.getBoundingClientRect()), pill: pill && plain(pill) };
  }, viewMode === 'card');
  if (viewMode === 'card') {
    expect(boxes.buttons.left - boxes.own.left, 'left inset').toBeGreaterThanOrEqual(8);
    expect(boxes.buttons.top - boxes.own.top, 'top inset').toBeGreaterThanOrEqual(8);
    expect(boxes.buttons.right).toBeLessThanOrEqual(boxes.own.right);
    expect(apart(boxes.buttons, boxes.pill!), 'clear of the status pill').toBe(true);
  } else {
    expect(apart(boxes.buttons, boxes.own), 'beside the row').toBe(true);
    // Beside it, not outside the list's column.
    const column = await view.locator('xpath=../..').boundingBox();
    expect(boxes.buttons.left).toBeGreaterThanOrEqual(column!.x);
  }
}
