// vgapoly-steps' page in headless Chromium on a phone, by touch alone: a
// tap on the screen to begin, then the page's bar of the program's keys,
// each once (Step, Both fills, a tap back to the walk, To the end, New,
// Quit). The title names the mode, each key changes the picture, the bar
// holds still, and the transcript tells the walk in order.
//   node tests/web/steps_test.mjs SITE_DIR
import { canvasDigest, layoutOf, sleep } from './browser.mjs';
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

// What is tapped at each wait, from the first: the screen (which is Space)
// or a button of the bar.
const TAPS = ['#screen', '#key-step', '#key-fills', '#screen', '#key-end', '#key-new', '#key-quit'];
const BAR = ['#key-step', '#key-end', '#key-new', '#key-fills', '#key-quit'];

const pictures = [];
const places = [];
await checkWholeRun(builtSite('steps.html'), 'steps.html', async (page, wait) => {
  pictures[wait] = await settledDigest(page);
  places.push(JSON.stringify((await layoutOf(page)).places));
  if (wait > TAPS.length) return false;
  await page.tap(TAPS[wait - 1]);
  return true;
}, async ({ page, transcript, titles }) => {
  check([...titles].some(t => t.startsWith('vgapoly-steps: mode 13h')) &&
        [...titles].some(t => t.startsWith('vgapoly-steps: text mode')),
        `the title names the mode (${[...titles].join(', ')})`);
  check(BAR.every(key => TAPS.includes(key)) && pictures.length === TAPS.length + 1,
        `every key of the bar tapped once, a wait for each tap (${pictures.length - 1})`);
  check(new Set(pictures.slice(2, 5)).size === 3, 'a step and the fills each change the picture');
  check(pictures[5] === pictures[3], 'back from the fills, the picture it left');
  check(pictures[7] !== pictures[2], 'New: another triangle');
  places.push(JSON.stringify((await layoutOf(page)).places));
  check(new Set(places.map(place => JSON.stringify(Object.values(JSON.parse(place))))).size === 1,
        'the bar and the buttons beside it hold their places at every wait and at the end');

  const lines = transcript.split('\n');
  const start = lines.findIndex(line => line.startsWith('corners '));
  check(transcript.startsWith('vgapoly-steps: how vgapoly fills a polygon'), 'the transcript begins with the opening text');
  check(start > 0 && lines[start + 1].startsWith('edge 1: ') && lines[start + 2].startsWith('FillPolygon: '),
        'Step walks the first edge, Both fills then shows the fills');
  const done = lines.findIndex(line => line.startsWith('done: '));
  check(done > start && /just as FillPolygonFast draws them/.test(lines[done]), 'To the end walks to the end, which agrees with the fill');
  check(lines.findIndex((line, i) => i > done && line.startsWith('corners ')) > done, 'New begins another triangle');
  check(/That was the fill, step by step, for 2 polygons:\n[^]*The demo itself is vgapoly\.\n$/.test(transcript),
        'Quit: the closing text, two polygons walked');
}, { viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 } });
finish();
