// vgapoly's page on a phone, by touch alone: 390 x 844, a touch screen and
// no keyboard, the reader's setting for reduced motion on. Every key wait is
// passed by a tap, on the screen or on Continue, to the closing text; the
// passes are drawn calmly and still count as they do at full speed.
//   node tests/web/page_phone_test.mjs SITE_DIR TRANSCRIPT OUT_DIR
// TRANSCRIPT is the whole run's expected console text.
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';
import {
  awaitKeyWait, flashesOver, keyWaits, launchChromium, layoutOf, pageState, passCounts, serveSite, sleep,
  transcriptOf, waitForState,
} from './browser.mjs';
import { check, finish } from './checks.mjs';

const [site, transcriptFile, outDir] = process.argv.slice(2).map(path => resolve(path));
if (!outDir) {
  console.error('usage: node tests/web/page_phone_test.mjs SITE_DIR TRANSCRIPT OUT_DIR');
  process.exit(2);
}
rmSync(outDir, { recursive: true, force: true });
mkdirSync(outDir, { recursive: true });

// Calm draws a pass's picture every half second: 8 pictures in 4 s, 9 when
// the count starts just before one. A busy machine can only make them
// fewer, so the upper bound holds however loaded; at least 2 shows the
// picture still moves. Nothing flashes more often than WCAG allows.
const CALM_LOOK_MS = 4000;
const CALM_MOST_PICTURES = 10;
const MOST_FLASHES = 3;

const server = await serveSite(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(base);
  await awaitKeyWait(page, 1);
  check(await page.$eval('#calm', box => box.checked) && await page.$eval('#ask', ask => ask.hidden),
        'with reduced motion asked for, Calm is on from the start, and nothing is asked');

  const layouts = [];
  let passOne = null, calm = null;
  for (let wait = 1; await awaitKeyWait(page, wait); ++wait) {
    layouts.push({ wait, ...(await layoutOf(page)) });
    if (wait === 1) await page.screenshot({ path: join(outDir, 'phone-opening.png') });
    // The screen at odd waits, Continue at even ones: both are keys.
    const target = wait % 2 ? '#screen' : '#continue';
    await page.tap(target);
    if (wait === 2) {
      await sleep(500);
      passOne = await layoutOf(page);
    }
    if (wait === 5) {
      await sleep(1000);
      calm = await flashesOver(page, CALM_LOOK_MS);
      await page.screenshot({ path: join(outDir, 'phone-pass-2.png') });
    }
  }
  await waitForState(page, 'ended', 30000);
  await page.screenshot({ path: join(outDir, 'phone-closing.png') });
  layouts.push({ wait: 'end', ...(await layoutOf(page)) });

  const transcript = await transcriptOf(page);
  const counts = passCounts(transcript);
  const expected = readFileSync(transcriptFile, 'utf8')
    .replace('@COUNT1@', counts[0]).replace('@RATE1@', Math.floor(counts[0] / 10))
    .replace('@COUNT2@', counts[1]).replace('@RATE2@', Math.floor(counts[1] / 10));
  check(counts.length === 2 && transcript === expected,
        `taps went through the whole run to the closing text, both counts reported (${counts.join(', ')})`);
  check(counts[1] > counts[0], `drawn calmly, pass 2 (${counts[1]}) still beats pass 1 (${counts[0]})`);
  const calmPictures = calm && Math.round(calm.pictures * CALM_LOOK_MS / 1000);
  check(calm && calmPictures >= 2 && calmPictures <= CALM_MOST_PICTURES && calm.flashes <= MOST_FLASHES,
        `calm: ${calmPictures} pictures in ${CALM_LOOK_MS / 1000} s of pass 2, at most ${calm?.flashes} flashes a second`);
  check(passOne && passOne.buttons.join(' ') === 'break screenshot fullscreen',
        `in a pass, Break takes Continue's place (${passOne?.buttons.join(', ')})`);
  check(layouts[layouts.length - 1].buttons.includes('again'), 'at the end, Run again is offered');

  // The page fits the phone at every step: one line of controls in view,
  // nothing wider than the screen, the panel the same height throughout.
  const misfits = layouts.filter(l => l.rows !== 1 || l.bottom > l.viewport[1] || l.right > l.viewport[0] ||
                                      l.scrollWidth > l.viewport[0]);
  check(misfits.length === 0, `the controls stay on one line in view, nothing scrolls sideways ${JSON.stringify(misfits)}`);
  const heights = new Set(layouts.map(l => l.panel));
  check(heights.size === 1, `the page holds still as the status changes (panel heights ${[...heights].join(', ')})`);
  const graphics = layouts.find(l => l.wait === 3);
  const text = layouts.find(l => l.wait === 1);
  check(graphics && text && graphics.picture.join() === text.picture.join() &&
        graphics.picture[0] >= 0.9 * graphics.viewport[0],
        `the text screen and the held picture fill one box, the width's (${text?.picture.join(' x ')}, ` +
        `${graphics?.picture.join(' x ')})`);

  // Run again starts afresh, at the opening text.
  await Promise.all([page.waitForNavigation(), page.tap('#again')]);
  await waitForState(page, 'key', 30000);
  check(await keyWaits(page) === 1 && (await transcriptOf(page)).startsWith('Hello'), 'Run again starts the program afresh');
  check(await pageState(page) === 'key' && errors.length === 0, `no errors on the page ${errors.join('; ')}`);
  await page.close();

  // On its side, the controls go beside the picture, which has the height.
  const side = await browser.newPage();
  await side.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  await side.goto(base);
  await awaitKeyWait(side, 1);
  const lying = await layoutOf(side);
  await side.screenshot({ path: join(outDir, 'phone-landscape.png') });
  check(lying.rows === 1 && lying.bottom <= lying.viewport[1] && lying.scrollWidth <= lying.viewport[0] &&
        lying.picture[1] >= 0.7 * lying.viewport[1],
        `landscape: controls on one line in view, the picture ${lying.picture.join(' x ')} in ${lying.viewport.join(' x ')}`);
  await side.close();
} finally {
  await browser.close();
  server.close();
}
finish();
