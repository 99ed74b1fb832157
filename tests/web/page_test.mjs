// vgapoly's page in headless Chromium, driven over the DevTools protocol
// through the page's own key events, against the site served on the
// loopback:
//   node tests/web/page_test.mjs SITE_DIR VGAPOLY REPLAY TRANSCRIPT OUT_DIR
// VGAPOLY, the native binary, draws the opening screen for comparison;
// REPLAY checks the held pictures of both passes; TRANSCRIPT is the whole
// run's expected console text. OUT_DIR keeps what the run saw: the page at
// the opening and at a held picture, and the screenshots it saved.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';
import {
  answer, awaitKeyWait, keyWaits, launchChromium, pageState, passCounts, serveSite, sleep, transcriptOf, waitForState,
} from './browser.mjs';
import { check, finish } from './checks.mjs';

const [site, vgapoly, replay, transcriptFile, outDir] = process.argv.slice(2).map(path => resolve(path));
if (!outDir) {
  console.error('usage: node tests/web/page_test.mjs SITE_DIR VGAPOLY REPLAY TRANSCRIPT OUT_DIR');
  process.exit(2);
}
if (!existsSync(join(site, 'index.html'))) {
  console.error(`page_test: the site is not built in ${site}: make web builds it`);
  process.exit(1);
}
rmSync(outDir, { recursive: true, force: true });
mkdirSync(outDir, { recursive: true });

// ---- The native binary's picture of the opening screen ----

// --capture writes a PNG at each key wait; the first is the opening text,
// and with standard input open and silent the program waits there.
async function openingReference() {
  const dir = mkdtempSync(join(tmpdir(), 'vgapoly-web-'));
  const child = spawn(vgapoly, ['--display=none', '--capture', dir], { stdio: ['pipe', 'ignore', 'inherit'] });
  const file = join(dir, '01.png');
  try {
    for (let i = 0; i < 200 && !(existsSync(file) && statSync(file).size > 0); i++) await sleep(50);
    await sleep(100);  // written whole before the wait begins; a moment more for the file system
    return readFileSync(file);
  } finally {
    child.kill();
    rmSync(dir, { recursive: true, force: true });
  }
}

// ---- PNG files, read as a decoder reads them ----

// A PNG's header, palette and pixels (the rows, unfiltered), from its
// chunks; only what a paletted PNG with rows of no filter needs.
function readPng(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const chunks = [];
  for (let at = 8; at + 12 <= bytes.length;) {
    const length = view.getUint32(at);
    chunks.push({ type: bytes.subarray(at + 4, at + 8).toString('latin1'), data: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  const header = chunks.find(chunk => chunk.type === 'IHDR')?.data;
  if (!header) return { chunks: chunks.map(chunk => chunk.type) };
  const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
  const png = {
    chunks: chunks.map(chunk => chunk.type), width, height, depth: header[8], colourType: header[9],
    palette: Buffer.concat(chunks.filter(chunk => chunk.type === 'PLTE').map(chunk => chunk.data)),
  };
  const rows = inflateSync(Buffer.concat(chunks.filter(chunk => chunk.type === 'IDAT').map(chunk => chunk.data)));
  png.filters = new Set(Array.from({ length: height }, (_, y) => rows[y * (width + 1)]));
  png.pixels = Buffer.concat(Array.from({ length: height }, (_, y) => rows.subarray(y * (width + 1) + 1, (y + 1) * (width + 1))));
  return png;
}

// How a PNG of the page differs from the native binary's of the same
// screen: '' when a decoder finds the same file in them.
function pngDifference(got, want) {
  const a = readPng(got), b = readPng(want);
  for (const field of ['width', 'height', 'depth', 'colourType']) {
    if (a[field] !== b[field]) return `its ${field} is ${a[field]}, not ${b[field]}`;
  }
  if (a.chunks.join() !== b.chunks.join()) return `its chunks are ${a.chunks.join(' ')}, not ${b.chunks.join(' ')}`;
  if (!a.palette.equals(b.palette)) return `its palette differs (${a.palette.length / 3} entries, not ${b.palette.length / 3})`;
  if ([...a.filters].join() !== '0') return `its rows are filtered (${[...a.filters].join(', ')})`;
  if (!a.pixels.equals(b.pixels)) return 'its pixels differ';
  return '';
}

// ---- Looking at the page ----

// Put into every page the test opens: a PNG (as base64) as the browser's
// own decoder reads it, and the picture the page shows in its own pixels
// (VgapolyPage.picture()), each as ImageData.
function pageHelpers() {
  window.decodedPng = async base64 => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
    context.drawImage(image, 0, 0);
    return context.getImageData(0, 0, image.width, image.height);
  };
  window.canvasPixels = () => {
    const { width, height, data } = VgapolyPage.picture();
    return new ImageData(new Uint8ClampedArray(data), width, height);
  };
}

// The canvas as it holds the picture: its size and a digest of its pixels.
const canvasLook = page => page.evaluate(() => {
  const { width, height, data } = canvasPixels();
  let hash = 2166136261, lit = 0;
  for (let i = 0; i < data.length; i++) hash = Math.imul(hash ^ data[i], 16777619);
  for (let i = 0; i < data.length; i += 4) if (data[i] | data[i + 1] | data[i + 2]) ++lit;
  return { width, height, hash, lit };
});

// Compares the canvas with a PNG. The text cursor blinks on the page and
// is not in the picture, so it may differ in the last two scan lines of one
// cell.
const compareWithPng = (page, png) => page.evaluate(async base64 => {
  const want = await decodedPng(base64);
  const got = canvasPixels();
  if (got.width !== want.width || got.height !== want.height) {
    return `the canvas is ${got.width} x ${got.height}, the picture ${want.width} x ${want.height}`;
  }
  const cells = new Set();
  for (let i = 0; i < want.data.length; i += 4) {
    if ([0, 1, 2].every(c => want.data[i + c] === got.data[i + c])) continue;
    const x = (i / 4) % got.width, y = Math.floor(i / 4 / got.width);
    if (y % 16 < 14) return `pixel (${x}, ${y}) differs outside a cursor's place`;
    cells.add(`${Math.floor(x / 8)},${Math.floor(y / 16)}`);
  }
  return cells.size <= 1 ? '' : `pixels differ in ${cells.size} cells`;
}, png.toString('base64'));

// The picture as the page shows it in its box (a screenshot of the
// canvas): 4:3, and drawn the sharp way. The canvas holds the picture in
// whole steps of its pixels, the largest that fit the box; the browser's
// smoothing of the rest of the way touches only the pixels' edges, so every
// pixel of the shot away from an edge of the picture's pixels shows that
// pixel's colour exactly, and one within a device pixel of an edge (and
// half a pixel for where the box's edges fall) a colour between its
// neighbours'.
const EDGE_PIXELS = 1.5;
const checkShown = async (page, file) => {
  const canvas = await page.$('#screen');
  const box = await canvas.boundingBox();
  const shot = await canvas.screenshot({ path: file });
  return page.evaluate(async (base64, box, edge) => {
    const seen = await decodedPng(base64);
    const held = canvasPixels();
    const { width, height } = document.getElementById('screen');
    const problems = [];
    if (Math.abs(box.width * 3 - box.height * 4) > 1) problems.push(`the box is ${box.width} x ${box.height}, not 4:3`);
    const across = Math.max(1, Math.floor(seen.width / held.width)), down = Math.max(1, Math.floor(seen.height / held.height));
    if (width !== held.width * across || height !== held.height * down) {
      problems.push(`the canvas is ${width} x ${height}, not ${held.width} x ${held.height} in steps of ${across} x ${down}`);
    }
    const scaleX = seen.width / held.width, scaleY = seen.height / held.height;
    const at = (x, y) => (Math.min(Math.max(y, 0), held.height - 1) * held.width + Math.min(Math.max(x, 0), held.width - 1)) * 4;
    let blurred = 0, first = '';
    for (let y = 0; y < seen.height; y++) {
      const v = (y + 0.5) / scaleY, row = Math.min(Math.floor(v), held.height - 1);
      const nearRow = Math.min(v - row, row + 1 - v) * scaleY <= edge;
      for (let x = 0; x < seen.width; x++) {
        const u = (x + 0.5) / scaleX, column = Math.min(Math.floor(u), held.width - 1);
        const nearColumn = Math.min(u - column, column + 1 - u) * scaleX <= edge;
        const shown = (y * seen.width + x) * 4;
        for (let c = 0; c < 3; c++) {
          let low = 255, high = 0;
          for (let dy = nearRow ? -1 : 0; dy <= (nearRow ? 1 : 0); dy++) {
            for (let dx = nearColumn ? -1 : 0; dx <= (nearColumn ? 1 : 0); dx++) {
              const value = held.data[at(column + dx, row + dy) + c];
              low = Math.min(low, value);
              high = Math.max(high, value);
            }
          }
          const slack = nearRow || nearColumn ? 2 : 0;
          if (seen.data[shown + c] < low - slack || seen.data[shown + c] > high + slack) {
            if (blurred++ === 0) first = ` first at (${x}, ${y}), of the picture's pixel (${column}, ${row})`;
            break;
          }
        }
      }
    }
    if (blurred) problems.push(`${blurred} pixels of the box show colours their picture's pixels do not have${first}`);
    return problems.join('; ');
  }, shot.toString('base64'), box, EDGE_PIXELS);
};

const pressCtrlC = async page => {
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
};

// Waits for a file of the download folder that was not there before.
async function nextDownload(dir, before, ms = 10000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    const names = readdirSync(dir).filter(name => name.endsWith('.png') && !before.includes(name));
    if (names.length) return join(dir, names[0]);
    await sleep(50);
  }
  return null;
}

// ---- The runs ----

const reference = await openingReference();
const server = await serveSite(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();

try {
  const complaints = [];
  const newPage = async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 1000 });
    page.on('pageerror', error => complaints.push(`page error: ${error.message}`));
    page.on('console', message => {
      // The program's own standard error is printed there too, and is no
      // complaint; nor is Chromium's advice on this test's own readbacks.
      const text = message.text();
      const expected = text.startsWith('vgapoly: ') || text.startsWith('Canvas2D: Multiple readback');
      if (['error', 'warn', 'warning'].includes(message.type()) && !expected) complaints.push(`${message.type()}: ${text}`);
    });
    await page.evaluateOnNewDocument(pageHelpers);
    return page;
  };

  // Up is an extended key, 0 and then its scan code, so one press of it
  // passes two key waits: the opening text's and the one before pass 1. In
  // the pass, full screen gives the picture a larger box, and Ctrl+C ends
  // the program there.
  {
    const page = await newPage();
    await page.goto(base);
    await awaitKeyWait(page, 1);
    await answer(page, 'full');
    await page.focus('#screen');
    await page.keyboard.press('ArrowUp');
    await sleep(1500);
    const look = await canvasLook(page);
    check(await keyWaits(page) === 2 && await pageState(page) === 'running' && look.width === 320,
          `one press of Up passes two key waits: pass 1 is running 1.5 s later (${await keyWaits(page)} waits)`);

    const placed = () => page.evaluate(() => {
      const room = document.getElementById('monitor').getBoundingClientRect();
      const box = document.getElementById('screen').getBoundingClientRect();
      return { full: document.fullscreenElement?.id ?? '', room: [room.width, room.height], box: [box.width, box.height] };
    });
    // The largest 4:3 box that fits, to the pixel.
    const fits = ({ room, box }) => {
      const width = Math.min(room[0], room[1] * 4 / 3);
      return Math.abs(box[0] - width) <= 1 && Math.abs(box[1] - width * 3 / 4) <= 1;
    };
    const before = await placed();
    await page.click('#fullscreen');
    await sleep(500);
    const full = await placed();
    check(fits(before) && full.full === 'monitor' && fits(full) && full.box[0] > before.box[0],
          `full screen: the picture goes from ${before.box.join(' x ')} to ${full.box.join(' x ')}, ` +
          `the largest 4:3 box in ${full.room.join(' x ')}`);

    await page.focus('#screen');
    const pressed = Date.now();
    await pressCtrlC(page);
    await waitForState(page, 'ended', 5000);
    const after = Date.now() - pressed;
    check(after < 2000, `Ctrl+C during a pass ends the program (${after} ms later)`);
    check(/break/.test(await page.$eval('#status', e => e.textContent)), 'the page says a break ended it');
    const transcript = await transcriptOf(page);
    check(transcript.endsWith('Original line routine....') && !transcript.includes("That's"),
          'the transcript stops at the first pass\'s title, with no report');
    await page.close();
  }

  // A display the page does not have is refused by the front ends' table.
  {
    const page = await newPage();
    await page.goto(`${base}?display=window`);
    await waitForState(page, 'ended', 10000);
    const status = await page.$eval('#status', e => e.textContent);
    check(status.includes("unknown display 'window' (this build has: auto, page, none)"),
          `?display=window is refused: ${status}`);
    await page.close();
  }

  // The whole run, a key at every wait.
  {
    const page = await newPage();
    const downloads = join(outDir, 'downloads');
    mkdirSync(downloads);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.goto(base);
    await page.focus('#screen');
    const saved = [];
    const looks = {};
    for (let wait = 1; await awaitKeyWait(page, wait); ++wait) {
      if (wait === 1) await answer(page, 'full');
      looks[wait] = await canvasLook(page);
      if (wait === 1) {
        const difference = await compareWithPng(page, reference);
        check(difference === '', `the opening text on the canvas is the native binary's picture of it ${difference}`);
        await page.screenshot({ path: join(outDir, 'page-opening.png') });
        // F12 saves the screen as the native binary saves it.
        const before = readdirSync(downloads);
        await page.keyboard.press('F12');
        const opening = await nextDownload(downloads, before);
        saved.push(opening);
        const same = opening ? pngDifference(readFileSync(opening), reference) : 'there is no file';
        const bytes = opening && readFileSync(opening).equals(reference) ? 'byte for byte' : 'compressed otherwise';
        check(same === '', `F12 on the opening text saves the native binary's PNG of it (${same || bytes})`);
      }
      if (wait === 3 || wait === 6) {
        // A held picture: the screenshot button saves it, and the page
        // shows it in its box, pixel for pixel.
        const before = readdirSync(downloads);
        await page.click('#screenshot');
        saved.push(await nextDownload(downloads, before));
        const problems = await checkShown(page, join(outDir, `shown-${wait === 3 ? 1 : 2}.png`));
        check(problems === '', `pass ${wait === 3 ? 1 : 2}'s held picture fills a 4:3 box, sharp and in its colours ${problems}`);
        if (wait === 3) await page.screenshot({ path: join(outDir, 'page-held.png') });
        await page.focus('#screen');
      }
      await page.keyboard.press('Enter');
      if (wait === 2 || wait === 5) {
        // A pass: the picture changes as the triangles go on.
        await sleep(1000);
        const early = await canvasLook(page);
        await sleep(1500);
        const later = await canvasLook(page);
        const pass = wait === 2 ? 1 : 2;
        check(early.width === 320 && early.height === 200 && later.width === 320,
              `pass ${pass} shows mode 13h (${early.width} x ${early.height})`);
        check(early.hash !== looks[wait].hash && later.hash !== early.hash, `pass ${pass}'s picture moves`);
      }
    }
    const ended = await waitForState(page, 'ended', 30000);
    check(ended === 'ended' && /has ended/.test(await page.$eval('#status', e => e.textContent)),
          'the page says the program has ended');
    check(Object.keys(looks).length === 7, `the program waited for 7 keys (${Object.keys(looks).length})`);
    check(looks[1].width === 640 && looks[4].width === 640 && looks[7].width === 640,
          'the opening and the reports are text mode, 640 x 400');
    const closing = await canvasLook(page);
    check(closing.width === 640 && closing.lit > 1000, 'the closing text stays on the canvas');

    // The transcript, word for word, with the counts it reports.
    const transcript = await transcriptOf(page);
    const counts = passCounts(transcript);
    const expected = readFileSync(transcriptFile, 'utf8')
      .replace('@COUNT1@', counts[0]).replace('@RATE1@', Math.floor(counts[0] / 10))
      .replace('@COUNT2@', counts[1]).replace('@RATE2@', Math.floor(counts[1] / 10));
    check(counts.length === 2 && transcript === expected, 'the transcript is the whole run, word for word');
    check(counts[1] > counts[0], `pass 2 (${counts[1]}) beats pass 1 (${counts[0]})`);

    // The saved screenshots are named as the commands name theirs, and hold
    // the triangles the counts say were drawn: paletted, index for index.
    const replays = [['1', String(counts[0])], ['2', String(counts[0]), String(counts[1])]];
    replays.forEach((args, i) => {
      const file = saved[i + 1];
      const png = file ? readPng(readFileSync(file)) : {};
      let ok = png.colourType === 3 && png.depth === 8 && png.palette.length === 768;
      try {
        if (ok) execFileSync(replay, [...args, file], { stdio: ['ignore', 'ignore', 'inherit'] });
      } catch {
        ok = false;
      }
      check(ok, `pass ${i + 1}'s screenshot is its ${args[args.length - 1]} triangles' colour indexes and the DAC's 256 colours`);
    });
    const names = saved.map(file => file && basename(file));
    check(names.join(' ') === 'vgapoly-0001.png vgapoly-0002.png vgapoly-0003.png', `the screenshots are ${names.join(', ')}`);
    check(await page.evaluate(() => document.body.dataset.disturbedPasses) === undefined,
          'a run in plain view has no pass said to be disturbed');

    // One script, the wasm asked for early, both gzipped.
    const loads = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter(entry => ['script', 'link', 'fetch', 'other'].includes(entry.initiatorType) && !/\.css$/.test(entry.name))
      .map(entry => ({ name: entry.name.replace(/.*\//, ''), kind: entry.initiatorType, sent: entry.encodedBodySize,
                       size: entry.decodedBodySize })));
    check(loads.map(load => load.name).sort().join(' ') === 'vgapoly.js vgapoly.wasm' &&
          loads.every(load => load.sent > 0 && load.sent < 0.6 * load.size),
          `one script and the wasm, gzipped: ${loads.map(l => `${l.name} (${l.kind}) ${l.sent} of ${l.size}`).join(', ')}`);
    const hints = await page.$$eval('link[rel=preload]', links => links.map(link => link.getAttribute('href')));
    check(hints.join(' ') === 'vgapoly.wasm', `a preload hint for ${hints.join(' and ')}`);
    await page.close();
  }
  check(complaints.length === 0, `nothing on the browser's console but the program's text ${complaints.join('; ')}`);
} finally {
  await browser.close();
  server.close();
}

finish();
