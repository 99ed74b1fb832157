// The picture on the canvas: as the program last drew it (VgapolyPage.draw,
// RGBA as ImageData holds it), with the text cursor blinked over it, and
// saved as a screenshot on F12 or the Screenshot button.

import { elements, program } from './page_elements.js';
import { pictureShown } from './page_status.js';

// The text cursor blinks as the window's: on, off, a quarter second each.
const CURSOR_PHASE_MS = 250;
const CELL_WIDTH = 8;
const CELL_HEIGHT = 16;

let screenshots = 0;
let draws = 0;
// The picture as the program last drew it, without the cursor, which the
// page blinks over it; a screenshot saves this.
let picture = null;
let cursorAt = null;  // { x, y, colour } in the canvas's pixels, or null
let cursorShown = false;

export function draw(pixels, width, height) {
  const { canvas, context } = elements;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  if (!picture || picture.width !== width || picture.height !== height) {
    picture = new ImageData(width, height);
    pictureShown();
  }
  picture.data.set(pixels);
  context.putImageData(picture, 0, 0);
  ++draws;
  cursorShown = false;  // the front end says where it goes next
}

// How many pictures the page has drawn, for a script that watches it.
export function drawCount() {
  return draws;
}

// The text cursor: the bottom two scan lines of the cell at row, column,
// in the colour `rgba` (red in the low byte); a negative row for none.
export function cursor(row, column, rgba) {
  if (cursorShown) blinkOff();
  cursorAt = row < 0 ? null : {
    x: column * CELL_WIDTH,
    y: row * CELL_HEIGHT + CELL_HEIGHT - 2,
    colour: `rgb(${rgba & 0xff}, ${(rgba >>> 8) & 0xff}, ${(rgba >>> 16) & 0xff})`,
  };
  blink();
}

function blink() {
  const on = cursorAt !== null && performance.now() % (2 * CURSOR_PHASE_MS) < CURSOR_PHASE_MS;
  if (on === cursorShown) return;
  if (on) {
    elements.context.fillStyle = cursorAt.colour;
    elements.context.fillRect(cursorAt.x, cursorAt.y, CELL_WIDTH, 2);
    cursorShown = true;
  } else {
    blinkOff();
  }
}

function blinkOff() {
  if (picture) elements.context.putImageData(picture, 0, 0, cursorAt.x, cursorAt.y, CELL_WIDTH, 2);
  cursorShown = false;
}

// The cursor blinks on its own, between the program's pictures, while the
// page is in sight.
export function startBlinking() {
  setInterval(() => cursorAt && !document.hidden && blink(), CURSOR_PHASE_MS / 5);
}

// The picture as the program drew it, cursor left out: 320 x 200 in mode
// 13h, 640 x 400 in text mode; named as the commands name theirs.
export function screenshot() {
  if (!picture) return;
  const still = document.createElement('canvas');
  still.width = picture.width;
  still.height = picture.height;
  still.getContext('2d').putImageData(picture, 0, 0);
  still.toBlob(blob => {
    if (!blob) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = `${program}-${String(++screenshots).padStart(4, '0')}.png`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }, 'image/png');
}
