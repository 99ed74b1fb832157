// How finely the picture is drawn into the monitor. The page's CSS gives
// the monitor its 4:3 box, as large as the window leaves room for, before
// any script runs; here the canvas in it follows the device pixels that box
// covers, which change with the window, the zoom and full screen, so that
// the picture can be drawn in the largest whole steps that fit them
// (page_picture.js). Sizes are the box's in CSS pixels, however many device
// pixels each one has: zoomed in, the picture grows with the page.

import { elements, focusScreen } from './page_elements.js';
import { fitCanvas } from './page_picture.js';

// The device pixels the canvas covers, as the observer tells them: to the
// pixel where the browser says (its device-pixel box), else its CSS size at
// the pixel ratio. The device-pixel box is taken only where it agrees with
// that ratio: Chromium, told to emulate a screen's ratio, gives it in CSS
// pixels.
function devicePixels(entry) {
  const ratio = window.devicePixelRatio || 1;
  const css = [entry.contentRect.width * ratio, entry.contentRect.height * ratio];
  const box = entry.devicePixelContentBoxSize?.[0];
  if (box && Math.abs(box.inlineSize - css[0]) <= 1 && Math.abs(box.blockSize - css[1]) <= 1) {
    return [box.inlineSize, box.blockSize];
  }
  return css.map(Math.round);
}

// In or out of full screen, the keys stay on the screen.
export function watchLayout() {
  const observer = new ResizeObserver(entries => fitCanvas(devicePixels(entries[entries.length - 1])));
  try {
    observer.observe(elements.canvas, { box: 'device-pixel-content-box' });
  } catch {
    observer.observe(elements.canvas);
  }
  document.addEventListener('fullscreenchange', focusScreen);
}
