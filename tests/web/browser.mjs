// What the browser test and the browser benchmark share: the system's
// Chromium, headless and driven over the DevTools protocol, the site served
// on the loopback, and a whole run of the page driven by its keys.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

export { serveSite } from '../../web/serve.mjs';

export const sleep = ms => new Promise(done => setTimeout(done, ms));

// CHROMIUM names the browser, else the first of chromium and
// chromium-browser on the PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const path = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (path && existsSync(path)) return path;
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found: install chromium, or set CHROMIUM to the browser to use');
}

// Headless, with nothing of its own reaching for the network (the machines
// this runs on have none). The sandbox cannot start as root, so there, and
// only there, it is left off.
export async function launchChromium() {
  const args = [
    '--disable-gpu',
    '--disable-dev-shm-usage',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-features=Translate,MediaRouter',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args, protocolTimeout: 120000 });
}

// The page's state, as its body says: loading, running, key (a key wait),
// ended, unsupported or failed.
export const pageState = page => page.evaluate(() => document.body.dataset.state);

export const transcriptOf = page => page.evaluate(() => document.getElementById('transcript').textContent);

// Waits until the page is in one of `states`; throws after `ms`.
export async function waitForState(page, states, ms = 30000) {
  const wanted = Array.isArray(states) ? states : [states];
  const until = Date.now() + ms;
  for (;;) {
    const state = await pageState(page);
    if (wanted.includes(state)) return state;
    if (state === 'failed') throw new Error(`the page failed: ${await page.$eval('#status', e => e.textContent)}`);
    if (Date.now() > until) throw new Error(`the page stayed '${state}', not ${wanted.join(' or ')}, for ${ms} ms`);
    await sleep(50);
  }
}

// The pass counts a transcript reports, in order.
export function passCounts(transcript) {
  return [...transcript.matchAll(/^That's (\d+) polygons in 10 seconds$/gm)].map(match => Number(match[1]));
}

// A digest of the canvas's pixels as the page shows them now.
export const canvasDigest = page => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let hash = 2166136261;
  for (let i = 0; i < data.length; i++) hash = Math.imul(hash ^ data[i], 16777619);
  return hash;
});

// How many key waits the program has begun.
export const keyWaits = page => page.evaluate(() => Number(document.body.dataset.keyWaits ?? 0));

// Waits for key wait number `wait` (from 1) or the end; true at the wait.
export async function awaitKeyWait(page, wait, ms = 30000) {
  const until = Date.now() + ms;
  for (;;) {
    const state = await waitForState(page, ['key', 'ended'], Math.max(until - Date.now(), 1));
    if ((await keyWaits(page)) >= wait) return true;
    if (state === 'ended') return false;
    await sleep(50);
  }
}

// Counts how often the canvas's pixels change over `ms`, looking once a
// frame of the browser's.
export const canvasChanges = (page, ms) => page.evaluate(ms => new Promise(done => {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const until = performance.now() + ms;
  let last = null, changes = 0;
  const look = () => {
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 2166136261;
    for (let i = 0; i < data.length; i += 4) hash = Math.imul(hash ^ data[i] ^ (data[i + 1] << 8) ^ (data[i + 2] << 16), 16777619);
    if (last !== null && hash !== last) ++changes;
    last = hash;
    if (performance.now() < until) requestAnimationFrame(look); else done(changes);
  };
  requestAnimationFrame(look);
}), ms);

// The buttons on show, where they are, and how the page sits in the
// viewport: for the checks that the page fits and holds still.
export const layoutOf = page => page.evaluate(() => {
  const shown = [...document.querySelectorAll('#controls button')].filter(button => !button.hidden);
  const boxes = shown.map(button => button.getBoundingClientRect());
  const canvas = document.getElementById('screen');
  const picture = canvas.getBoundingClientRect();
  return {
    buttons: shown.map(button => button.id),
    rows: new Set(boxes.map(box => Math.round(box.top))).size,
    bottom: Math.max(...boxes.map(box => box.bottom)),
    right: Math.max(...boxes.map(box => box.right)),
    panel: document.getElementById('panel').offsetHeight,
    scrollWidth: document.documentElement.scrollWidth,
    viewport: [window.innerWidth, window.innerHeight],
    picture: [picture.width, picture.height],
    smooth: getComputedStyle(canvas).imageRendering !== 'pixelated',
  };
});

// Loads `url` and presses Enter at every key wait until the program ends;
// `atWait(n)`, when given, runs at the n-th wait before its key, and
// presses that key itself when it returns true. Returns the transcript.
export async function runToEnd(page, url, atWait = async () => false) {
  await page.goto(url);
  await page.focus('#screen');
  for (let wait = 1; await awaitKeyWait(page, wait); ++wait) {
    if (!(await atWait(wait))) await page.keyboard.press('Enter');
  }
  return transcriptOf(page);
}
