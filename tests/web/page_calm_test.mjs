// vgapoly's page and the flashing of its passes, in headless Chromium. At
// the page's defaults (no setting for reduced motion, no choice made yet)
// the page asks in the monitor how the passes are to be drawn, and nothing
// flashes more than three times a second until the reader has chosen full
// speed; the choice is remembered. A control used by a key does only what
// it does, and hands the keys back to the screen.
//   node tests/web/page_calm_test.mjs SITE_DIR
import { resolve } from 'node:path';
import { awaitKeyWait, flashesOver, keyWaits, launchChromium, pageState, serveSite, sleep } from './browser.mjs';
import { check, finish } from './checks.mjs';

const site = process.argv[2] && resolve(process.argv[2]);
if (!site) {
  console.error('usage: node tests/web/page_calm_test.mjs SITE_DIR');
  process.exit(2);
}

// WCAG's limit for general flashes.
const MOST_FLASHES = 3;

const server = await serveSite(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();

// A page in a browser context of its own, so that no choice of another
// run is remembered.
const freshPage = async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  return page;
};

const shown = (page, selector) => page.evaluate(selector => {
  const element = document.querySelector(selector);
  return Boolean(element) && !element.closest('[hidden]') && element.getClientRects().length > 0;
}, selector);
const focused = page => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);
const calmOn = page => page.$eval('#calm', box => box.checked);

try {
  // ---- At the defaults: asked, and calm until full speed is chosen ----
  {
    const page = await freshPage();
    await page.goto(base);
    await awaitKeyWait(page, 1);
    check(await shown(page, '#ask') && await focused(page) === 'ask-calm',
          `the page asks how the passes are drawn, Calm focused (focus on ${await focused(page)})`);
    const words = await page.evaluate(() => [...document.querySelectorAll('#ask button')].map(b => b.textContent.trim()));
    check(words.join(' | ') === 'Calm (the passes drawn about twice a second) | Full speed (the passes flash rapidly)',
          `the question's answers: ${words.join(' | ')}`);

    // Unanswered, the reader goes on with the keys on the screen.
    await page.focus('#screen');
    await page.keyboard.press('Enter');
    await awaitKeyWait(page, 2);
    await page.keyboard.press('Enter');
    await sleep(1000);
    const calm = await flashesOver(page, 4000);
    check(calm.flashes <= MOST_FLASHES && (await pageState(page)) === 'running',
          `pass 1, nothing chosen: at most ${calm.flashes} flashes a second in any sixteenth ` +
          `(${calm.pictures.toFixed(1)} pictures a second)`);

    // Full speed chosen: the passes flash as they always did, and the
    // counter sees it.
    if (await shown(page, '#ask-full')) await page.click('#ask-full');
    const full = await flashesOver(page, 2500);
    check(full.flashes > MOST_FLASHES && full.pictures > 2 * calm.pictures,
          `Full speed chosen: ${full.flashes} flashes a second, ${full.pictures.toFixed(1)} pictures a second`);
    check(await focused(page) === 'screen' && !(await shown(page, '#ask')) && !(await calmOn(page)),
          'the question goes once answered, the switch says full speed, the keys are the screen\'s');

    // Remembered: asked no more, full speed from the start.
    await page.reload();
    await awaitKeyWait(page, 1);
    check(!(await shown(page, '#ask')) && !(await calmOn(page)), 'reloaded: not asked again, full speed kept');
    await page.browserContext().close();
  }

  // ---- Reduced motion: calm, and nothing asked ----
  {
    const page = await freshPage();
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.goto(base);
    await awaitKeyWait(page, 1);
    check(!(await shown(page, '#ask')) && await calmOn(page) && await focused(page) === 'screen',
          'with reduced motion asked for: Calm, no question, the keys the screen\'s');
    await page.browserContext().close();
  }

  // ---- A control used, then Space: the control did its one thing, and
  // Space is the program's ----
  // Calm is on until the question is answered, so the switch is tried
  // from full speed.
  const controls = [
    // name, how the control is used, what the Calm switch says after it
    ['the Calm switch clicked', async page => {
      await page.click('#ask-full');
      await page.click('#calm');
    }, true],
    ['the Calm switch by Space', async page => {
      await page.click('#ask-full');
      await page.focus('#calm');
      await page.keyboard.press('Space');
    }, true],
    ['the question\'s Calm by Enter', page => page.keyboard.press('Enter'), true],
    ['the question\'s Full speed tapped', page => page.click('#ask-full'), false],
  ];
  for (const [name, use, calm] of controls) {
    const page = await freshPage();
    await page.goto(base);
    await awaitKeyWait(page, 1);
    await use(page);
    await sleep(200);
    const before = { waits: await keyWaits(page), focus: await focused(page) };
    await page.keyboard.press('Space');
    const movedOn = await awaitKeyWait(page, 2, 10000);
    check(before.waits === 1 && before.focus === 'screen' && movedOn && await calmOn(page) === calm &&
          !(await shown(page, '#ask')),
          `${name}: Calm ${calm ? 'on' : 'off'} and stays so, then Space is the program's ` +
          `(focus on ${before.focus}, ${await keyWaits(page)} waits)`);
    await page.browserContext().close();
  }
  {
    // Enter on Continue is one key, not the button's and the program's too.
    const page = await freshPage();
    await page.goto(base);
    await awaitKeyWait(page, 1);
    await page.click('#ask-calm');
    await page.focus('#continue');
    await page.keyboard.press('Enter');
    await awaitKeyWait(page, 2, 10000);
    await sleep(500);
    check(await keyWaits(page) === 2 && await pageState(page) === 'key' && await focused(page) === 'screen',
          `Enter on Continue passes one key wait (${await keyWaits(page)} waits), the focus back on the screen`);
    await page.browserContext().close();
  }
} finally {
  await browser.close();
  server.close();
}
finish();
