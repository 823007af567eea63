import assert from 'node:assert/strict';
import { test } from 'node:test';
import { moved } from './rest.mjs';

const WIDTH = 1360;
const BPP = 4;
const row = () => Buffer.alloc(WIDTH * BPP, 0x20);
/** A copy of `base` with the pixels of each [from, to) span in another colour. */
function withSpans(base, spans) {
  const out = Buffer.from(base);
  for (const [from, to] of spans) out.fill(0xd0, from * BPP, to * BPP);
  return out;
}

test('a row at rest: the page\'s lights and countdown may move, a control or a dialog may not', () => {
  const cases = [
    { name: 'unchanged', spans: [], moved: false },
    { name: 'one online light pulsing (8 px)', spans: [[498, 506]], moved: false },
    { name: 'the lights of a row of three cards', spans: [[85, 93], [498, 506], [910, 918]], moved: false },
    { name: 'the count badge\'s light with its ring (16 px)', spans: [[1008, 1024]], moved: false },
    { name: 'a button taking its hover colour (40 px)', spans: [[932, 972]], moved: true },
    { name: 'a backdrop fading in over the whole row', spans: [[0, WIDTH]], moved: true },
    { name: 'text scrolling past: many narrow glyph runs', spans: Array.from({ length: 12 }, (_, i) => [100 + i * 20, 106 + i * 20]), moved: true },
  ];
  const base = row();
  for (const c of cases) assert.equal(moved(base, withSpans(base, c.spans), BPP), c.moved, c.name);
});
