// vgapoly's page in headless Chromium, away from the straight run: how it
// fails, the keys it leaves to the browser, its layout at common sizes,
// what happens when it is hidden or left and come back to, and what
// axe-core finds in it.
//   node tests/web/page_cases_test.mjs SITE_DIR OUT_DIR
// OUT_DIR keeps the page as it looked at each size.
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import {
  awaitKeyWait, keyWaits, launchChromium, layoutOf, pageState, serveSite, sleep, waitForState,
} from './browser.mjs';
import { check, finish } from './checks.mjs';

const [site, outDir] = process.argv.slice(2).map(path => resolve(path));
if (!outDir) {
  console.error('usage: node tests/web/page_cases_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
rmSync(outDir, { recursive: true, force: true });
mkdirSync(outDir, { recursive: true });
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const server = await serveSite(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();

const newPage = async (width = 1280, height = 900) => {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  return page;
};

// What the page says of a failure, and whether anything can still be pressed.
const failureOf = page => page.evaluate(() => ({
  state: document.body.dataset.state,
  words: document.getElementById('failure').hidden ? '' : document.getElementById('failure').textContent,
  inMonitor: document.getElementById('monitor').contains(document.getElementById('failure')),
  live: [...document.querySelectorAll('#controls button')].filter(button => !button.hidden && !button.disabled)
    .map(button => button.id),
}));

// Plain words: none of the runtime's own.
const plain = words => words.length > 20 && !/RuntimeError|Aborted|ASSERTIONS|undefined|wasm-function/.test(words);

const pressWith = async (page, modifier, code) => {
  await page.keyboard.down(modifier);
  await page.keyboard.press(code);
  await page.keyboard.up(modifier);
};

// The serious and critical findings of axe-core, as "rule: where".
const axeFindings = async page => {
  if (!(await page.evaluate(() => typeof axe === 'object'))) await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => {
    const { violations } = await axe.run(document, { resultTypes: ['violations'] });
    return violations.filter(v => ['serious', 'critical'].includes(v.impact))
      .map(v => `${v.id}: ${v.nodes.map(node => node.target.join(' ')).join(', ')}`);
  });
};

try {
  // ---- Failures: said in the monitor, in plain words, nothing left to press ----
  {
    const wasm = readFileSync(join(site, 'vgapoly.wasm'));
    const cases = [
      ['no WebAssembly', 'unsupported', page => page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; }), /WebAssembly/],
      ['the wasm missing', 'failed', null, /could not be loaded/, { 'vgapoly.wasm': { status: 404, body: 'not found' } }],
      ['the wasm cut short', 'failed', null, /could not be loaded/,
       { 'vgapoly.wasm': { status: 200, contentType: 'application/wasm', body: wasm.subarray(0, 4096) } }],
      ['the script missing', 'failed', null, /vgapoly\.js/, { 'vgapoly.js': { status: 404, body: 'not found' } }],
    ];
    for (const [name, state, prepare, words, responses = {}] of cases) {
      const page = await newPage();
      if (prepare) await prepare(page);
      await page.setRequestInterception(true);
      page.on('request', request => {
        const file = new URL(request.url()).pathname.slice(1);
        if (responses[file]) request.respond(responses[file]); else request.continue();
      });
      await page.goto(base);
      await waitForState(page, [state, 'key'], 20000).catch(() => {});
      const seen = await failureOf(page);
      check(seen.state === state && seen.inMonitor && words.test(seen.words) && plain(seen.words) && seen.live.length === 0,
            `${name}: "${seen.words}" in the monitor (${seen.state}), live buttons: ${seen.live.join(', ') || 'none'}`);
      await page.close();
    }

    // A crash of the program's own mid-run stops the page; an error of some
    // other script on it (an extension's, say) does not.
    const page = await newPage();
    await page.goto(base);
    await awaitKeyWait(page, 1);
    await page.addScriptTag({ content: 'setTimeout(() => { throw new Error("not the page\'s"); });' });
    await sleep(200);
    check(await pageState(page) === 'key', 'an error of another script on the page leaves it running');
    // The crash: the program's next call into the page throws, deep in its own stack.
    await page.addScriptTag({
      content: 'VgapolyPage.waiting = () => { throw new TypeError("cannot read properties of undefined"); };',
    });
    await page.focus('#screen');
    await page.keyboard.press('Enter');
    await waitForState(page, 'failed', 10000).catch(() => {});
    const seen = await failureOf(page);
    check(seen.state === 'failed' && plain(seen.words) && seen.live.length === 0,
          `a crash mid-run: "${seen.words}", live buttons: ${seen.live.join(', ') || 'none'}`);
    await page.close();

    // A long value in the address wraps; the page stays as wide as the window.
    const long = await newPage(800, 600);
    await long.goto(`${base}?display=${'x'.repeat(5000)}`);
    await waitForState(long, 'ended', 10000);
    const layout = await layoutOf(long);
    const statusWidth = await long.$eval('#status', e => e.getBoundingClientRect().width);
    check(layout.scrollWidth <= 800 && statusWidth <= 800,
          `a 5000-letter ?display= value wraps (page ${layout.scrollWidth} px wide, status ${statusWidth} px)`);
    await long.close();
  }

  // ---- Keys ----
  {
    const page = await newPage();
    await page.goto(base);
    await awaitKeyWait(page, 1);
    const focused = () => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);
    const ring = await page.evaluate(() => {
      document.getElementById('screen').focus();
      const style = getComputedStyle(document.getElementById('monitor'));
      return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
    });
    check(ring, 'the focused screen has a visible focus ring');
    await page.keyboard.press('Tab');
    check(await focused() !== 'screen', `Tab moves the focus off the screen (to ${await focused()})`);
    await page.focus('#screen');
    await page.evaluate(() => { window.stillHere = true; });
    await pressWith(page, 'Control', 'KeyR');
    await pressWith(page, 'Control', 'KeyL');
    await page.keyboard.press('F5');
    await sleep(300);
    check(await page.evaluate(() => window.stillHere === true) && await keyWaits(page) === 1 && await pageState(page) === 'key',
          'Ctrl+R, Ctrl+L and F5 are no keys of the program\'s');
    // On the transcript, keys are the transcript's; on the page itself, the program's.
    await page.focus('#transcript');
    await page.keyboard.press('KeyA');
    await sleep(200);
    check(await keyWaits(page) === 1, 'a key on the transcript stays there');
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Enter');
    check(await awaitKeyWait(page, 2, 10000) && await focused() === 'BODY', 'a key with the focus on the page itself goes to the program');
    await page.click('#continue');
    await sleep(300);
    check(await focused() === 'screen' && await pageState(page) === 'running', 'after Continue the focus is back on the screen');
    await page.close();
  }

  // ---- Layout at common sizes ----
  for (const [width, height] of [[1366, 657], [800, 600], [1920, 1080]]) {
    const page = await newPage(width, height);
    await page.goto(base);
    await awaitKeyWait(page, 1);
    await sleep(300);
    const text = await layoutOf(page);
    await page.screenshot({ path: join(outDir, `${width}x${height}-text.png`) });
    check(text.picture[0] >= 640 || text.smooth,
          `${width} x ${height}: the text screen is ${text.picture.join(' x ')}, ${text.smooth ? 'smoothed' : 'sharp'}`);
    check(text.rows === 1 && text.bottom <= height && text.scrollWidth <= width,
          `${width} x ${height}: the controls on one line in view, nothing sideways`);
    await page.keyboard.press('Enter');
    await awaitKeyWait(page, 2);
    await page.keyboard.press('Enter');
    await sleep(1500);
    const pass = await layoutOf(page);
    await page.screenshot({ path: join(outDir, `${width}x${height}-pass.png`) });
    check(pass.picture[0] % 320 === 0 && pass.picture[0] * 3 === pass.picture[1] * 4 && !pass.smooth,
          `${width} x ${height}: mode 13h sharp in whole steps, ${pass.picture.join(' x ')}`);
    check(pass.panel === text.panel, `${width} x ${height}: the page holds still as the status changes`);
    await page.close();
  }
  {
    // Where a page cannot go full screen (Safari on an iPhone), no button says it can.
    const page = await newPage();
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
    });
    await page.goto(base);
    await awaitKeyWait(page, 1);
    check(await page.$eval('#fullscreen', button => button.hidden), 'no Full screen button where full screen is not there');
    await page.close();
  }

  // ---- Hidden, left and come back to ----
  {
    const page = await newPage();
    await page.goto(base);
    await awaitKeyWait(page, 1);
    await page.keyboard.press('Enter');
    await awaitKeyWait(page, 2);
    await page.keyboard.press('Enter');
    await sleep(500);
    // Another tab in front: this one is hidden and draws nothing.
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(300);  // the draw under way when the tab went
    const hidden = await page.evaluate(() => [document.hidden, VgapolyPage.draws()]);
    await sleep(1000);
    const stillHidden = await page.evaluate(() => [document.hidden, VgapolyPage.draws()]);
    await page.bringToFront();
    await other.close();
    await sleep(500);
    const shown = await page.evaluate(() => VgapolyPage.draws());
    check(hidden[0] && stillHidden[0] && stillHidden[1] === hidden[1] && shown > hidden[1],
          `a hidden tab draws nothing (${hidden[1]} draws, ${stillHidden[1]} a second later, ${shown} once shown)`);

    // Away and back (from the back/forward cache), mid-pass.
    await page.goto(`${base}page.css`);
    await sleep(1000);
    await page.goBack();
    await sleep(300);
    const back = await page.evaluate(() => ({
      restored: document.body.dataset.restored,
      focus: document.activeElement?.id,
      again: !document.getElementById('again').hidden,
    }));
    check(back.restored === '1' && back.again && back.focus === 'screen',
          `back from the cache mid-pass, the page offers Run again and the screen has the focus (${JSON.stringify(back)})`);
    // The pass's report, when it comes, is said to be unfair.
    await awaitKeyWait(page, 3, 30000);
    await page.keyboard.press('Enter');
    await awaitKeyWait(page, 4, 30000);
    const note = await page.evaluate(() => [document.body.dataset.disturbedPasses, document.getElementById('status').textContent]);
    check(note[0] === '1' && /hidden or frozen/.test(note[1]), `beside the report: "${note[1]}"`);
    await page.close();
  }

  // ---- axe-core: at the opening, and after a break ----
  for (const [width, height] of [[1280, 900], [390, 844]]) {
    const page = await newPage(width, height);
    await page.goto(base);
    await awaitKeyWait(page, 1);
    const opening = await axeFindings(page);
    await page.focus('#screen');
    await pressWith(page, 'Control', 'KeyC');
    await waitForState(page, 'ended', 10000);
    const ended = await axeFindings(page);
    check(opening.length === 0 && ended.length === 0,
          `${width} x ${height}: axe-core finds nothing serious ${[...opening, ...ended].join('; ')}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
finish();
