// make web-bench: what vgapoly's passes count in the browser, side by side
// with the native binary and with the page's own run that draws nothing.
//   node bench/web_vs_native.mjs NATIVE_VGAPOLY SITE_DIR     (ROUNDS=N, default 5)
// Each round runs two pairs at once: the page (drawing in headless
// Chromium) beside the native binary with --display=none, then the page
// beside the page with ?display=none, in a browser context of its own. A
// shared machine moves single counts by tens of per cent, so the medians
// of the rounds' ratios are what is reported. Beside the counts, each page
// run of the second pair says what share of pass 2's time the page had the
// thread: in its turns, and drawing what the program handed it. That share
// moves far less with the machine's load than the counts do.
import { spawn } from 'node:child_process';
import { launchChromium, passCounts, runToEnd, serveSite } from '../tests/web/browser.mjs';

const [native, site] = process.argv.slice(2);
if (!native || !site) {
  console.error('usage: node bench/web_vs_native.mjs NATIVE_VGAPOLY SITE_DIR');
  process.exit(2);
}
const rounds = Number(process.env.ROUNDS ?? 5);

function runNative() {
  return new Promise((done, fail) => {
    const child = spawn(native, ['--display=none'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', data => (out += data));
    child.on('error', fail);
    child.on('close', status => (status === 0 ? done(passCounts(out)) : fail(new Error(`${native} exited ${status}`))));
  });
}

// Put into the page once it has loaded: the time of its turns (the
// program's pauses) and of its drawing, from the end of the key wait armed
// for to the start of the next one, which is a whole pass.
function watchTurns() {
  const { pause, draw, waiting } = VgapolyPage;
  let armed = false, counting = false, since = 0, away = 0;
  const timed = (f, ...args) => {
    const start = performance.now();
    const done = () => counting && (away += performance.now() - start);
    const result = f(...args);
    return result instanceof Promise ? result.finally(done) : (done(), result);
  };
  VgapolyPage.pause = ms => timed(pause, ms);
  VgapolyPage.draw = (...args) => timed(draw, ...args);
  VgapolyPage.waiting = yes => {
    if (yes && counting) window.turnShare = away / (performance.now() - since);
    counting = !yes && armed;
    if (counting) [armed, since, away] = [false, performance.now(), 0];
    waiting(yes);
  };
  window.armTurns = () => (armed = true);
}

// Runs the page to its end; its two counts and the share of pass 2's time the page had.
async function runPage(context, url) {
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 1000 });
  try {
    const transcript = await runToEnd(page, url, async wait => {
      if (wait === 1) await page.evaluate(watchTurns);
      if (wait === 5) await page.evaluate(() => armTurns());
      return false;
    });
    const counts = passCounts(transcript);
    if (counts.length !== 2) throw new Error(`${url}: expected two reports, got ${counts.length}`);
    counts.share = await page.evaluate(() => window.turnShare);
    return counts;
  } finally {
    await page.close();
  }
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const fixed = value => value.toFixed(3);
const percent = value => `${(100 * value).toFixed(1)}%`;

const server = await serveSite(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
try {
  const shown = await browser.createBrowserContext();
  const blind = await browser.createBrowserContext();
  const ofNative = [], ofNone = [], shares = [], sharesNone = [];
  for (let round = 1; round <= rounds; ++round) {
    const [page, cli] = await Promise.all([runPage(shown, base), runNative()]);
    const [page2, none] = await Promise.all([runPage(shown, base), runPage(blind, `${base}?display=none`)]);
    ofNative.push(page[1] / cli[1]);
    ofNone.push(page2[1] / none[1]);
    shares.push(page2.share);
    sharesNone.push(none.share);
    console.log(`round ${round}: pass 1: page ${page[0]}, native ${cli[0]} (${fixed(page[0] / cli[0])}); ` +
                `pass 2: page ${page[1]}, native ${cli[1]} (${fixed(page[1] / cli[1])})`);
    console.log(`         pass 2: page ${page2[1]}, page with display=none ${none[1]} (${fixed(page2[1] / none[1])}); ` +
                `the page had the thread ${percent(page2.share)} of pass 2, with nothing drawn ${percent(none.share)}`);
  }
  const range = values => `${fixed(Math.min(...values))} to ${fixed(Math.max(...values))}`;
  console.log(`median: pass 2 in the browser at ${fixed(median(ofNative))} of the native binary's ` +
              `(rounds: ${range(ofNative)})`);
  console.log(`median: pass 2 on the page at ${fixed(median(ofNone))} of the page's with nothing drawn ` +
              `(rounds: ${range(ofNone)})`);
  console.log(`median: the page had the thread ${percent(median(shares))} of pass 2 (rounds: ` +
              `${percent(Math.min(...shares))} to ${percent(Math.max(...shares))}), with nothing drawn ` +
              `${percent(median(sharesNone))} (${percent(Math.min(...sharesNone))} to ${percent(Math.max(...sharesNone))})`);
} finally {
  await browser.close();
  server.close();
}
