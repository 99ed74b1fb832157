// vgapoly-steps' page in headless Chromium, driven by its keys and by
// touch: a tap on the screen to begin and Continue to step (both are
// Space), F for both fills and a key back to the very picture
// it left, Enter to the polygon's end, N for a new triangle, Escape to the
// closing text. The title names the mode, each key changes the picture,
// and the transcript tells the walk in order.
//   node tests/web/steps_test.mjs SITE_DIR
import { canvasDigest, sleep } from './browser.mjs';
import { check, finish } from './checks.mjs';
import { builtSite, checkWholeRun } from './whole_run.mjs';

// The picture once the canvas has caught up with the wait: the same at two
// looks a fifth of a second apart. (10 s bounds a busy machine's slowest
// frame with room to spare.)
async function settledDigest(page) {
  let last = await canvasDigest(page);
  for (const until = Date.now() + 10000; Date.now() < until;) {
    await sleep(200);
    const now = await canvasDigest(page);
    if (now === last) return now;
    last = now;
  }
  return last;
}

// The key at each wait, from the first ('tap' on the screen, 'continue'
// the page's button); Enter after them (the page's own).
const KEYS = ['tap', 'continue', 'f', 'x', 'Enter', 'n', 'Escape'];

const pictures = [];
await checkWholeRun(builtSite('steps.html'), 'steps.html', async (page, wait) => {
  pictures[wait] = await settledDigest(page);
  if (wait > KEYS.length) return false;
  const key = KEYS[wait - 1];
  if (key === 'tap') await page.click('#screen');
  else if (key === 'continue') await page.click('#continue');
  else await page.keyboard.press(key);
  return true;
}, async ({ transcript, titles }) => {
  check([...titles].some(t => t.startsWith('vgapoly-steps: mode 13h')) &&
        [...titles].some(t => t.startsWith('vgapoly-steps: text mode')),
        `the title names the mode (${[...titles].join(', ')})`);
  check(pictures.length === KEYS.length + 1, `a wait for each key (${pictures.length - 1})`);
  check(new Set(pictures.slice(2, 5)).size === 3, 'a step and the fills each change the picture');
  check(pictures[5] === pictures[3], 'back from the fills, the picture it left');
  check(pictures[7] !== pictures[2], 'N: another triangle');

  const lines = transcript.split('\n');
  const start = lines.findIndex(line => line.startsWith('corners '));
  check(transcript.startsWith('vgapoly-steps: how vgapoly fills a polygon'), 'the transcript begins with the opening text');
  check(start > 0 && lines[start + 1].startsWith('edge 1: ') && lines[start + 2].startsWith('FillPolygon: ') &&
        lines[start + 3].startsWith('edge 2: '), 'a step, the fills, then the next step, in order');
  const done = lines.findIndex(line => line.startsWith('done: '));
  check(done > start && /just as FillPolygonFast draws them/.test(lines[done]), 'Enter walks to the end, which agrees with the fill');
  check(lines.findIndex((line, i) => i > done && line.startsWith('corners ')) > done, 'N begins another triangle');
  check(/That was the fill, step by step, for 2 polygons:\n[^]*The demo itself is vgapoly\.\n$/.test(transcript),
        'Escape: the closing text, two polygons walked');
});
finish();
