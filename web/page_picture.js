// The picture on the canvas: as the program last drew it (VgapolyPage.draw:
// a palette index a pixel, and the palette's colours), with the text cursor
// blinked over it, and saved as a screenshot on F12 or the Screenshot
// button, the same PNG the commands save.
//
// The monitor's box is the CSS's; the picture fills it the way emulators
// scale a small picture sharply ("sharp bilinear"): the canvas holds the
// picture in whole steps of its pixels, nearest-neighbour, the largest that
// fit in the device pixels the box covers, and the browser smooths the rest
// of the way, less than one step. No pixel comes out wider than its
// neighbours, and the smoothing touches only the pixels' edges; where the
// steps fit exactly nothing is smoothed at all.

import { elements, program } from './page_elements.js';
import { encodePng } from './page_png.js';
import { pictureShown } from './page_status.js';

// The text cursor blinks as the window's: on, off, a quarter second each.
const CURSOR_PHASE_MS = 250;
const CELL_WIDTH = 8;
const CELL_HEIGHT = 16;

// The picture in its own pixels: the program's palette indexes and colours,
// and the same in RGBA on a canvas of the page's own, which is drawn onto
// the screen's in whole steps.
let picture = null;  // { width, height, pixels, palette, image }
const source = document.createElement('canvas');
const sourceContext = source.getContext('2d');
const colours = new Uint32Array(256);
// The device pixels the canvas covers, as page_fit.js last heard.
let shownSize = [0, 0];
let screenshots = 0;
let draws = 0;
let cursorAt = null;  // { x, y, colour } in the picture's pixels, or null
let cursorShown = false;

// The picture, onto the screen's canvas in its whole steps.
function present() {
  const { canvas } = elements;
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage(source, 0, 0, canvas.width, canvas.height);
}

// The canvas in whole steps of the picture's pixels for a box of `device`
// pixels (width, height), the largest steps that fit, one at least; and
// the picture on it.
export function fitCanvas(device = shownSize) {
  shownSize = device;
  if (!picture) return;
  const { canvas } = elements;
  const [width, height] = device;
  const across = Math.max(1, Math.floor(width / picture.width));
  const down = Math.max(1, Math.floor(height / picture.height));
  if (canvas.width !== picture.width * across || canvas.height !== picture.height * down) {
    canvas.width = picture.width * across;
    canvas.height = picture.height * down;
  }
  canvas.toggleAttribute('data-sharp', canvas.width === width && canvas.height === height);
  present();
}

export function draw(pixels, width, height, palette) {
  if (!picture || picture.width !== width || picture.height !== height) {
    picture = { width, height, pixels: new Uint8Array(width * height), palette: new Uint8Array(768), count: 0,
                image: new ImageData(width, height) };
    source.width = width;
    source.height = height;
  }
  picture.pixels.set(pixels);
  picture.palette.set(palette);
  picture.count = palette.length / 3;
  // ImageData's bytes are red, green, blue, alpha, so a pixel read as one
  // little-endian number has red in its low byte.
  for (let i = 0; i < picture.count; i++) {
    colours[i] = 0xff000000 | palette[i * 3 + 2] << 16 | palette[i * 3 + 1] << 8 | palette[i * 3];
  }
  const rgba = new Uint32Array(picture.image.data.buffer);
  for (let i = 0; i < rgba.length; i++) rgba[i] = colours[pixels[i]];
  sourceContext.putImageData(picture.image, 0, 0);
  cursorShown = false;  // the front end says where it goes next
  fitCanvas();
  if (++draws === 1) pictureShown();
}

// How many pictures the page has drawn, for a script that watches it.
export function drawCount() {
  return draws;
}

// The picture as the program drew it, for a script that looks at it: its
// size and its pixels in RGBA, the cursor left out.
export function shownPicture() {
  return picture && { width: picture.width, height: picture.height, data: picture.image.data };
}

// The text cursor: the bottom two scan lines of the cell at row, column,
// in the picture's colour `colour`; a negative row for none.
export function cursor(row, column, colour) {
  if (cursorShown) blinkOff();
  cursorAt = row < 0 || !picture ? null : {
    x: column * CELL_WIDTH,
    y: row * CELL_HEIGHT + CELL_HEIGHT - 2,
    colour: `rgb(${picture.palette[colour * 3]}, ${picture.palette[colour * 3 + 1]}, ${picture.palette[colour * 3 + 2]})`,
  };
  blink();
}

function blink() {
  const on = cursorAt !== null && performance.now() % (2 * CURSOR_PHASE_MS) < CURSOR_PHASE_MS;
  if (on === cursorShown) return;
  if (on) {
    sourceContext.fillStyle = cursorAt.colour;
    sourceContext.fillRect(cursorAt.x, cursorAt.y, CELL_WIDTH, 2);
    cursorShown = true;
    present();
  } else {
    blinkOff();
  }
}

function blinkOff() {
  if (picture && cursorAt) {
    sourceContext.putImageData(picture.image, 0, 0, cursorAt.x, cursorAt.y, CELL_WIDTH, 2);
    present();
  }
  cursorShown = false;
}

// The cursor blinks on its own, between the program's pictures, while the
// page is in sight.
export function startBlinking() {
  setInterval(() => cursorAt && !document.hidden && blink(), CURSOR_PHASE_MS / 5);
}

// The picture as the program drew it, cursor left out, as a PNG of its
// palette indexes and colours: 320 x 200 with the DAC's 256 colours in mode
// 13h, 640 x 400 with the sixteen text colours in text mode; named as the
// commands name theirs.
export async function screenshot() {
  if (!picture) return;
  const { width, height } = picture;
  const blob = await encodePng(width, height, picture.pixels.slice(), picture.palette.slice(0, picture.count * 3));
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = `${program}-${String(++screenshots).padStart(4, '0')}.png`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
