// A modal dialog keeps the keyboard in the real program: Tab and Shift+Tab, pressed through the
// driver as real keys, go round inside "Confirm Clear Data" and never reach the header behind it,
// and closing it gives the focus back to the button that opened it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchProgram } from './lib/harness.mjs';

const TAB = '\uE004';
const SHIFT = '\uE008';
const ENTER = '\uE007';

let app;
before(async () => {
  app = await launchProgram();
});
after(async () => {
  await app?.quit();
});

/** Presses the keys together, as a user would, then lets them go. */
async function press(...keys) {
  const actions = [
    ...keys.map((value) => ({ type: 'keyDown', value })),
    ...keys.toReversed().map((value) => ({ type: 'keyUp', value })),
  ];
  const res = await fetch(`${app.base}/actions`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ actions: [{ type: 'key', id: 'keyboard', actions }] }),
  });
  if (!res.ok) throw new Error(`the driver refused the keys: ${await res.text()}`);
}

const nodeAt = (xpath) =>
  `document.evaluate(${JSON.stringify(xpath)}, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue`;

/** What has the focus: "inside" the dialog, or the name of what it is outside. */
const focusFrom = (dialog) => `
  const box = ${nodeAt(dialog)};
  const el = document.activeElement;
  if (box && box.contains(el)) return 'inside';
  if (!el || el === document.body) return 'the page';
  return (el.getAttribute('aria-label') || el.textContent || el.tagName).trim().slice(0, 40);`;

test('Tab and Shift+Tab stay inside "Confirm Clear Data", and the focus goes back to its button', async () => {
  await app.click(await app.find("//button[@role='tab'][normalize-space(.)='Settings']"));
  const clearButton = "//button[normalize-space(.)='Clear Data']";
  await app.find(clearButton);
  // Opened from the keyboard, as a keyboard user does.
  await app.execute(`${nodeAt(clearButton)}.scrollIntoView({ block: 'center', behavior: 'instant' }); ${nodeAt(clearButton)}.focus();`);
  await press(ENTER);
  const dialog = "//*[@role='dialog'][.//h2[normalize-space(.)='Confirm Clear Data']]";
  await app.find(dialog);
  await app.waitFor(`return (() => {${focusFrom(dialog)}})() === 'inside'`);

  // Two buttons: six presses each way go round three times.
  for (const keys of [[TAB], [SHIFT, TAB]]) {
    const seen = [];
    for (let step = 0; step < 6; step++) {
      await press(...keys);
      const where = await app.execute(focusFrom(dialog));
      assert.equal(where, 'inside', `${keys.length > 1 ? 'Shift+Tab' : 'Tab'} ${step + 1}× left the dialog for ${where}`);
      seen.push(await app.execute('return document.activeElement.textContent.trim()'));
    }
    assert.deepEqual(new Set(seen), new Set(['Cancel', 'Clear and Restart']));
  }

  await app.execute(`${nodeAt(`${dialog}//button[normalize-space(.)='Cancel']`)}.focus()`);
  await press(ENTER);
  await app.waitFor(`return ${nodeAt(dialog)} === null`);
  await app.waitFor(`return document.activeElement === ${nodeAt(clearButton)}`);
});
