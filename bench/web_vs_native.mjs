// make web-bench: what vgapoly's passes count in the browser, side by side
// with the native binary and with the page's own run that draws nothing.
//   node bench/web_vs_native.mjs NATIVE_VGAPOLY SITE_DIR     (ROUNDS=N, default 5)
// Each round runs two pairs at once: the page (drawing in headless
// Chromium) beside the native binary with --display=none, then the page
// beside the page with ?display=none, in a browser context of its own. A
// shared machine moves single counts by tens of per cent, so the medians
// of the rounds' ratios are what is reported.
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

async function runPage(context, url) {
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 1000 });
  try {
    const counts = passCounts(await runToEnd(page, url));
    if (counts.length !== 2) throw new Error(`${url}: expected two reports, got ${counts.length}`);
    return counts;
  } finally {
    await page.close();
  }
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const fixed = value => value.toFixed(3);

const server = await serveSite(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
try {
  const shown = await browser.createBrowserContext();
  const blind = await browser.createBrowserContext();
  const ofNative = [], ofNone = [];
  for (let round = 1; round <= rounds; ++round) {
    const [page, cli] = await Promise.all([runPage(shown, base), runNative()]);
    const [page2, none] = await Promise.all([runPage(shown, base), runPage(blind, `${base}?display=none`)]);
    ofNative.push(page[1] / cli[1]);
    ofNone.push(page2[1] / none[1]);
    console.log(`round ${round}: pass 1: page ${page[0]}, native ${cli[0]} (${fixed(page[0] / cli[0])}); ` +
                `pass 2: page ${page[1]}, native ${cli[1]} (${fixed(page[1] / cli[1])})`);
    console.log(`         pass 2: page ${page2[1]}, page with display=none ${none[1]} (${fixed(page2[1] / none[1])})`);
  }
  const range = values => `${fixed(Math.min(...values))} to ${fixed(Math.max(...values))}`;
  console.log(`median: pass 2 in the browser at ${fixed(median(ofNative))} of the native binary's ` +
              `(rounds: ${range(ofNative)})`);
  console.log(`median: pass 2 on the page at ${fixed(median(ofNone))} of the page's with nothing drawn ` +
              `(rounds: ${range(ofNone)})`);
} finally {
  await browser.close();
  server.close();
}
