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

// A digest of the picture as the page shows it now (VgapolyPage.picture():
// the program's picture in its own pixels, the blinking cursor left out).
export const canvasDigest = page => page.evaluate(() => {
  const picture = VgapolyPage.picture();
  if (!picture) return 0;
  let hash = 2166136261;
  for (let i = 0; i < picture.data.length; i++) hash = Math.imul(hash ^ picture.data[i], 16777619);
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

// Follows the picture on the canvas for `ms`, once a frame of the browser's,
// for flashes as WCAG counts them: each sixteenth of the screen (a 4 x 4
// grid) is a region, its relative luminance the mean of its pixels'; a
// transition is a change of 0.1 or more (of the brightest white's 1) against
// the last turn, with the darker side below 0.8, and a flash is two opposing
// transitions. Gives the most flashes any region made within any one
// second, and how many pictures a second the canvas showed.
export const flashesOver = (page, ms) => page.evaluate(ms => new Promise(done => {
  const canvas = document.getElementById('screen');
  const WIDTH = 320, HEIGHT = 240, SIDE = 4;
  const sample = new OffscreenCanvas(WIDTH, HEIGHT).getContext('2d', { willReadFrequently: true });
  sample.imageSmoothingEnabled = false;
  const linear = Array.from({ length: 256 }, (_, c) => {
    const v = c / 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  const regions = Array.from({ length: SIDE * SIDE }, () => ({ turns: [], dir: 0, lo: 0, hi: 0, anchor: 0 }));
  const luminances = data => {
    const sums = new Float64Array(SIDE * SIDE);
    for (let y = 0; y < HEIGHT; y++) {
      for (let x = 0; x < WIDTH; x++) {
        const i = (y * WIDTH + x) * 4;
        const region = Math.floor(y * SIDE / HEIGHT) * SIDE + Math.floor(x * SIDE / WIDTH);
        sums[region] += 0.2126 * linear[data[i]] + 0.7152 * linear[data[i + 1]] + 0.0722 * linear[data[i + 2]];
      }
    }
    return [...sums].map(sum => sum / (WIDTH * HEIGHT / (SIDE * SIDE)));
  };
  const follow = (region, l, t) => {
    const turn = dir => {
      region.turns.push(t);
      region.dir = dir;
      region.anchor = l;
    };
    if (region.dir === 0) {
      if (l - region.lo >= 0.1 && region.lo < 0.8) turn(1);
      else if (region.hi - l >= 0.1 && l < 0.8) turn(-1);
      else [region.lo, region.hi] = [Math.min(region.lo, l), Math.max(region.hi, l)];
    } else if (region.dir > 0) {
      if (l > region.anchor) region.anchor = l;
      else if (region.anchor - l >= 0.1 && l < 0.8) turn(-1);
    } else if (l < region.anchor) {
      region.anchor = l;
    } else if (l - region.anchor >= 0.1 && region.anchor < 0.8) {
      turn(1);
    }
  };
  const start = performance.now();
  let first = true, last = null, pictures = 0;
  const look = () => {
    const t = performance.now();
    sample.drawImage(canvas, 0, 0, WIDTH, HEIGHT);
    const data = sample.getImageData(0, 0, WIDTH, HEIGHT).data;
    let hash = 2166136261;
    for (let i = 0; i < data.length; i += 4) hash = Math.imul(hash ^ data[i] ^ (data[i + 1] << 8) ^ (data[i + 2] << 16), 16777619);
    if (last !== null && hash !== last) ++pictures;
    last = hash;
    luminances(data).forEach((l, r) => {
      if (first) Object.assign(regions[r], { lo: l, hi: l, anchor: l });
      else follow(regions[r], l, t);
    });
    first = false;
    if (t - start < ms) {
      requestAnimationFrame(look);
      return;
    }
    // The most transitions within any second, in each region.
    let flashes = 0;
    for (const { turns } of regions) {
      for (let i = 0, j = 0; i < turns.length; i++) {
        while (j < turns.length && turns[j] < turns[i] + 1000) j++;
        flashes = Math.max(flashes, Math.floor((j - i) / 2));
      }
    }
    done({ flashes, pictures: pictures * 1000 / (t - start) });
  };
  requestAnimationFrame(look);
}), ms);

// The buttons on show, where they are, and how the page sits in the
// viewport: for the checks that the page fits and holds still. `room` is
// what the window leaves the monitor: beside the panel where that stands
// beside it, else under the header and above the panel.
export const layoutOf = page => page.evaluate(() => {
  const shown = [...document.querySelectorAll('#panel button')].filter(button => !button.hidden);
  const boxes = shown.map(button => button.getBoundingClientRect());
  const canvas = document.getElementById('screen');
  const picture = canvas.getBoundingClientRect();
  const stage = document.getElementById('stage').getBoundingClientRect();
  const panel = document.getElementById('panel').getBoundingClientRect();
  const beside = panel.left >= picture.right;
  const top = document.querySelector('header').getBoundingClientRect().bottom;
  const gap = parseFloat(getComputedStyle(document.getElementById('stage')).rowGap) || 0;
  return {
    buttons: shown.map(button => button.id),
    places: Object.fromEntries(shown.map((button, i) => [button.id, [boxes[i].left, boxes[i].top, boxes[i].width, boxes[i].height]])),
    rows: new Set(boxes.filter((_, i) => shown[i].closest('#controls')).map(box => Math.round(box.top))).size,
    bottom: Math.max(...boxes.map(box => box.bottom)),
    right: Math.max(...boxes.map(box => box.right)),
    panel: document.getElementById('panel').offsetHeight,
    scrollWidth: document.documentElement.scrollWidth,
    viewport: [window.innerWidth, window.innerHeight],
    picture: [picture.width, picture.height],
    beside,
    room: beside ? [panel.left - gap - stage.left, window.innerHeight - top]
                 : [stage.width, window.innerHeight - top - panel.height - gap],
    steps: [canvas.width, canvas.height],
    sharp: canvas.hasAttribute('data-sharp'),
  };
});

// How the reader answers the page's question before the passes: 'full'
// or 'calm' clicks that answer, null leaves it open.
const ANSWERS = { full: '#ask-full', calm: '#ask-calm' };

// Answers the question, if the page asks it.
export async function answer(page, speed) {
  const asking = await page.evaluate(() => document.getElementById('ask')?.hidden === false);
  if (asking && ANSWERS[speed]) await page.click(ANSWERS[speed]);
}

// Loads `url` and presses Enter at every key wait until the program ends;
// `atWait(n)`, when given, runs at the n-th wait before its key, and
// presses that key itself when it returns true. The question before the
// passes is answered with `speed`: full speed unless told, as a run that
// times the page's drawing wants it. Returns the transcript.
export async function runToEnd(page, url, atWait = async () => false, { speed = 'full' } = {}) {
  await page.goto(url);
  await awaitKeyWait(page, 1);
  await answer(page, speed);
  await page.focus('#screen');
  for (let wait = 1; await awaitKeyWait(page, wait); ++wait) {
    if (!(await atWait(wait))) await page.keyboard.press('Enter');
  }
  return transcriptOf(page);
}
