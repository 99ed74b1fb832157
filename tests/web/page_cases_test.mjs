// vgapoly's page in headless Chromium, away from the straight run: how it
// loads and fails, the keys it leaves to the browser, its layout at common
// sizes, what happens when it is hidden or left and come back to, and what
// axe-core finds in it.
//   node tests/web/page_cases_test.mjs SITE_DIR OUT_DIR
// OUT_DIR keeps the page as it looked at each size, in each mode.
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import {
  answer, awaitKeyWait, keyWaits, launchChromium, layoutOf, pageState, serveSite, sleep, waitForState,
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

// The page says a download is stuck after 15 s with nothing new; 20 s
// bounds that on a loaded machine.
const STUCK_SAID_MS = 20000;

const server = await serveSite(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();

// A page in a browser context of its own, so that it remembers no choice
// of another: it asks before the passes as it would a new reader.
const newPage = async (viewport = { width: 1280, height: 900 }) => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  return page;
};
const closePage = page => page.browserContext().close();

// What the page says in the monitor (a failure, or the loading's words),
// and which buttons on it can still be pressed.
const failureOf = page => page.evaluate(() => {
  const failure = document.getElementById('failure');
  const visible = element => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  return {
    state: document.body.dataset.state,
    words: document.getElementById(failure.hidden ? 'loading-words' : 'failure-words').textContent,
    inMonitor: document.getElementById('monitor').contains(failure),
    live: [...document.querySelectorAll('button')].filter(button => visible(button) && !button.disabled).map(button => button.id),
  };
});

// Plain words: none of the runtime's own.
const plain = words => words.length > 20 && !/RuntimeError|Aborted|ASSERTIONS|undefined|wasm-function/.test(words);

const pressWith = async (page, modifiers, code) => {
  for (const modifier of modifiers) await page.keyboard.down(modifier);
  await page.keyboard.press(code);
  for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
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

// Put into a page before it loads: the layout shifts it makes (their
// score, as Chromium reports it), and where its buttons stand as soon as
// it is there, before the program is.
function watchLoading() {
  window.layoutShifts = 0;
  new PerformanceObserver(list => {
    for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.layoutShifts += entry.value;
  }).observe({ type: 'layout-shift', buffered: true });
  document.addEventListener('DOMContentLoaded', () => {
    window.loadingPlaces = Object.fromEntries([...document.querySelectorAll('#panel button')].map(button => {
      const box = button.getBoundingClientRect();
      return [button.id, [box.left, box.top, box.width, box.height]];
    }));
    window.loadingState = document.body.dataset.state;
  });
}

try {
  // ---- Failures: said in the monitor, in plain words, Reload the one thing left to press ----
  {
    // A wasm that never comes, started first, since it takes the page 15 s
    // to say so (its checks follow the other failures').
    const stuck = await newPage();
    let stalled = [];
    await stuck.setRequestInterception(true);
    stuck.on('request', request => {
      if (stalled && request.url().endsWith('/vgapoly.wasm')) stalled.push(request);  // no answer, for now
      else request.continue();
    });
    // When the page says so, in its own time from its start.
    await stuck.evaluateOnNewDocument(() => document.addEventListener('DOMContentLoaded', () => {
      const reload = document.getElementById('loading-reload');
      new MutationObserver(() => {
        if (!reload.hidden && window.stuckSaidAt === undefined) window.stuckSaidAt = performance.now();
      }).observe(reload, { attributes: true });
    }));
    await stuck.goto(base, { waitUntil: 'domcontentloaded' });

    const wasm = readFileSync(join(site, 'vgapoly.wasm'));
    const cases = [
      // name, state, words, before the page loads, its files' answers
      ['WebAssembly switched off', 'unsupported', /WebAssembly is switched off/,
       page => page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; })],
      ['WebAssembly without SIMD', 'unsupported', /^(?!.*switched off).*not its SIMD/,
       page => page.evaluateOnNewDocument(() => { WebAssembly.validate = () => false; })],
      ['the wasm missing', 'failed', /vgapoly\.wasm did not arrive: the server answered 404/, null,
       { 'vgapoly.wasm': { status: 404, body: 'not found' } }],
      ['the wasm cut short', 'failed', /vgapoly\.wasm arrived damaged/, null,
       { 'vgapoly.wasm': { status: 200, contentType: 'application/wasm', body: wasm.subarray(0, 4096) } }],
      ['the script missing', 'failed', /vgapoly\.js\) did not arrive/, null,
       { 'vgapoly.js': { status: 404, body: 'not found' } }],
    ];
    for (const [name, state, words, prepare, responses = {}] of cases) {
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
      check(seen.state === state && seen.inMonitor && words.test(seen.words) && plain(seen.words) &&
            seen.live.join() === 'failure-reload',
            `${name}: "${seen.words}" in the monitor (${seen.state}), live buttons: ${seen.live.join(', ') || 'none'}`);
      await closePage(page);
    }

    // The wasm that never came: said within 20 s, with Reload, which loads
    // the page again.
    {
      const page = stuck;
      const started = Date.now();
      let seen = await failureOf(page);
      while (!seen.live.includes('loading-reload') && Date.now() - started < STUCK_SAID_MS) {
        await sleep(250);
        seen = await failureOf(page);
      }
      const after = await page.evaluate(() => window.stuckSaidAt);
      check(seen.state === 'loading' && /Nothing more of vgapoly\.wasm has arrived for 15 seconds/.test(seen.words) &&
            seen.live.join() === 'loading-reload' && after >= 15000 && after < STUCK_SAID_MS,
            `a wasm that never comes: "${seen.words}" ${Math.round(after)} ms after the page's start, ` +
            `live buttons: ${seen.live.join(', ') || 'none'}`);
      const held = stalled;
      stalled = null;
      await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), page.click('#loading-reload')]);
      for (const request of held) request.abort().catch(() => {});
      check(await awaitKeyWait(page, 1, 20000), 'Reload loads the page again, and the program runs');
      await closePage(page);
    }

    // A slow wasm: the progress bar follows it, the controls wait for the program.
    {
      const page = await newPage();
      const cdp = await page.createCDPSession();
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 0, downloadThroughput: 16 * 1024, uploadThroughput: 16 * 1024,
      });
      await page.goto(base, { waitUntil: 'domcontentloaded' });
      const seen = [];
      while ((await pageState(page)) === 'loading') {
        seen.push(await page.evaluate(() => ({
          value: document.getElementById('progress').value,
          words: document.getElementById('loading-words').textContent,
          live: [...document.querySelectorAll('#panel button')].filter(button => !button.disabled).map(button => button.id),
        })));
        await sleep(100);
      }
      const between = seen.filter(look => look.value > 0 && look.value < 1);
      const rising = seen.every((look, i) => i === 0 || look.value >= seen[i - 1].value);
      check(between.length >= 2 && rising && /^Loading vgapoly: \d+ kB of \d+ kB$/.test(between[0].words),
            `a slow wasm: the progress bar rises (${between.map(look => look.value.toFixed(2)).join(', ')}), ` +
            `"${between[0]?.words}"`);
      check(seen.every(look => look.live.length === 0), 'while it loads, no control can be pressed');
      await closePage(page);
    }

    // With JavaScript off, the note stands where the monitor is, and nothing
    // says it is loading.
    {
      const page = await newPage();
      await page.setJavaScriptEnabled(false);
      await page.goto(base);
      const look = await page.evaluate(() => {
        const note = document.querySelector('#monitor noscript') ? document.getElementById('no-script') : null;
        const box = element => element?.getBoundingClientRect();
        const monitor = box(document.getElementById('monitor')), shown = box(note);
        const seen = element => element.getClientRects().length > 0;
        return {
          text: note?.textContent.replace(/\s+/g, ' ').trim() ?? '',
          inMonitor: Boolean(shown) && shown.width > 0 && shown.left >= monitor.left && shown.right <= monitor.right &&
                     shown.top >= monitor.top && shown.bottom <= monitor.bottom,
          loading: [...document.querySelectorAll('#loading, #status')].some(seen),
        };
      });
      check(look.inMonitor && /needs JavaScript/.test(look.text) && !look.loading,
            `JavaScript off: "${look.text}" in the monitor, nothing said to be loading`);
      await closePage(page);
    }

    // A crash of the program's own mid-run stops the page; an error of some
    // other script on it (an extension's, say) does not.
    const page = await newPage();
    await page.goto(base);
    await awaitKeyWait(page, 1);
    await answer(page, 'calm');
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
    check(seen.state === 'failed' && plain(seen.words) && seen.live.join() === 'failure-reload',
          `a crash mid-run: "${seen.words}", live buttons: ${seen.live.join(', ') || 'none'}`);
    await closePage(page);

    // A long value in the address wraps; the page stays as wide as the window.
    const long = await newPage({ width: 800, height: 600 });
    await long.goto(`${base}?display=${'x'.repeat(5000)}`);
    await waitForState(long, 'ended', 10000);
    const layout = await layoutOf(long);
    const statusWidth = await long.$eval('#status', e => e.getBoundingClientRect().width);
    check(layout.scrollWidth <= 800 && statusWidth <= 800,
          `a 5000-letter ?display= value wraps (page ${layout.scrollWidth} px wide, status ${statusWidth} px)`);
    await closePage(long);
  }

  // ---- Keys ----
  {
    const page = await newPage();
    await page.goto(base);
    await awaitKeyWait(page, 1);
    await answer(page, 'calm');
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
    const browsers = [[['Control'], 'KeyR'], [['Control'], 'KeyL'], [[], 'F5'], [[], 'F6'],
                      [['Control', 'Shift'], 'KeyI'], [['Control', 'Shift'], 'KeyJ'], [['Control', 'Shift'], 'KeyC']];
    for (const [modifiers, code] of browsers) await pressWith(page, modifiers, code);
    await sleep(300);
    check(await page.evaluate(() => window.stillHere === true) && await keyWaits(page) === 1 && await pageState(page) === 'key',
          `${browsers.map(([modifiers, code]) => [...modifiers, code].join('+')).join(', ')} are the browser's, ` +
          'no keys of the program\'s');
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
    await closePage(page);
  }

  // ---- Layout at common sizes, and zoomed: one box for both modes, as
  // large as the room allows, nothing moving as the page loads or changes ----
  const sizes = [
    // name, viewport
    ['390x844', { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }],
    ['800x600', { width: 800, height: 600 }],
    ['1366x657', { width: 1366, height: 657 }],
    // A 1366 x 657 window at 200 %: half as many CSS pixels, two device pixels each.
    ['1366x657-at-200%', { width: 683, height: 328, deviceScaleFactor: 2 }],
    ['1920x1080', { width: 1920, height: 1080 }],
  ];
  for (const [name, viewport] of sizes) {
    const page = await newPage(viewport);
    await page.evaluateOnNewDocument(watchLoading);
    await page.goto(base);
    await awaitKeyWait(page, 1);
    await sleep(300);
    const text = await layoutOf(page);
    const loading = await page.evaluate(() => [window.loadingState, window.loadingPlaces, window.layoutShifts]);
    await page.screenshot({ path: join(outDir, `${name}-asked.png`) });
    await answer(page, 'calm');
    await sleep(300);
    await page.screenshot({ path: join(outDir, `${name}-text.png`) });
    await page.focus('#screen');
    await page.keyboard.press('Enter');
    await awaitKeyWait(page, 2);
    await page.keyboard.press('Enter');
    await sleep(1500);
    const pass = await layoutOf(page);
    await page.screenshot({ path: join(outDir, `${name}-13h.png`) });
    // Break, by touch where the page has it, ends the pass.
    await (viewport.hasTouch ? page.tap('#break') : page.click('#break'));
    await waitForState(page, 'ended', 10000);
    const broken = /ended by a break/.test(await page.$eval('#status', e => e.textContent));
    const end = await layoutOf(page);
    const shifts = await page.evaluate(() => window.layoutShifts);

    const [width, height] = text.picture;
    const fills = Math.max(width / text.room[0], height / text.room[1]);
    check(pass.picture.join() === text.picture.join() && Math.abs(width * 3 - height * 4) <= 1 && fills >= 0.9 &&
          width <= text.room[0] + 1 && height <= text.room[1] + 1,
          `${name}: text mode and mode 13h fill one 4:3 box, ${width} x ${height}, ` +
          `${fills.toFixed(3)} of the room (${text.room.map(Math.round).join(' x ')}) in one dimension`);
    check((text.rows === 1 || text.beside) && text.bottom <= viewport.height && text.scrollWidth <= viewport.width,
          `${name}: the controls in view, on one line under the picture (${text.rows} ` +
          `${text.beside ? 'beside it' : 'under it'}), nothing sideways`);
    check(loading[2] < 0.1 && shifts < 0.1, `${name}: layout shifts ${loading[2].toFixed(3)} while loading, ` +
                                            `${shifts.toFixed(3)} by the end`);
    // The slot holds Continue, Break and Run again in one place.
    const moved = [];
    const states = [['loading', loading[1] ?? {}], ['a key wait', text.places], ['a pass', pass.places], ['the end', end.places]];
    const slotOf = places => places.continue ?? places.break ?? places.again;
    for (const [state, places] of states) {
      for (const [id, place] of Object.entries(places)) {
        const key = ['continue', 'break', 'again'].includes(id) ? slotOf(text.places) : text.places[id];
        if (key && place.join() !== key.join()) moved.push(`${id} in ${state}`);
      }
    }
    check(broken, `${name}: Break ends the program during a pass`);
    check(loading[0] === 'loading' && moved.length === 0 && pass.panel === text.panel && end.panel === text.panel,
          `${name}: no button moves from loading to the end, the panel keeps its height ${moved.join(', ')}`);
    await closePage(page);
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
    await closePage(page);
  }

  // ---- Hidden, left and come back to ----
  {
    const page = await newPage();
    await page.goto(base);
    await awaitKeyWait(page, 1);
    await answer(page, 'full');
    await page.keyboard.press('Enter');
    await awaitKeyWait(page, 2);
    await page.keyboard.press('Enter');
    await sleep(500);
    // Another tab in front: this one is hidden and draws nothing.
    const other = await page.browserContext().newPage();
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
    // The status line is a polite live region, and says the pass's count.
    const told = await page.evaluate(() => {
      const status = document.getElementById('status');
      return { role: status.getAttribute('role'), words: status.textContent };
    });
    check(told.role === 'status' && /^That's \d+ polygons in 10 seconds\. About \d+ polys per second\. /.test(told.words),
          `the status line (role ${told.role}) says the report: "${told.words}"`);
    await closePage(page);
  }

  // ---- What a screen reader finds: axe-core at the opening (with the
  // question) and after a break; the console a labelled log, Calm described
  // by the warning, each page linking the other two ----
  for (const [width, height] of [[1280, 900], [390, 844]]) {
    const page = await newPage({ width, height });
    await page.goto(base);
    await awaitKeyWait(page, 1);
    const opening = await axeFindings(page);
    await answer(page, 'calm');
    await page.focus('#screen');
    await pressWith(page, ['Control'], 'KeyC');
    await waitForState(page, 'ended', 10000);
    const ended = await axeFindings(page);
    check(opening.length === 0 && ended.length === 0,
          `${width} x ${height}: axe-core finds nothing serious ${[...opening, ...ended].join('; ')}`);
    await closePage(page);
  }
  {
    const page = await newPage();
    const pages = { 'index.html': ['toolkit.html', 'steps.html'], 'toolkit.html': ['index.html', 'steps.html'],
                    'steps.html': ['index.html', 'toolkit.html'] };
    for (const [file, others] of Object.entries(pages)) {
      await page.goto(`${base}${file}`, { waitUntil: 'domcontentloaded' });
      const seen = await page.evaluate(() => ({
        links: [...document.querySelectorAll('header nav a')].map(link => link.getAttribute('href')),
        log: [document.getElementById('transcript').getAttribute('role'),
              document.getElementById(document.getElementById('transcript').getAttribute('aria-labelledby'))?.textContent],
        calm: document.getElementById(document.getElementById('calm').getAttribute('aria-describedby'))?.textContent ?? '',
      }));
      check(seen.links.join(' ') === others.join(' ') && seen.log.join() === 'log,Console' && /^Flashing:/.test(seen.calm),
            `${file}: links to ${seen.links.join(' and ')}; the transcript a ${seen.log.join(' named ')}; ` +
            `Calm described by "${seen.calm}"`);
    }
    await closePage(page);
  }
} finally {
  await browser.close();
  server.close();
}
finish();
