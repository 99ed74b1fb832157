// Where the picture goes.
//
// The monitor takes the height the window has left once what stands above
// and beside it has its room, no more than its width asks for in 4:3; the
// picture then takes the largest box in it. Mode 13h goes in whole steps
// of 320 x 240 device pixels, every pixel sharp, wherever one step fits.
// Text mode goes in whole steps of 640 x 480 where one step is at least
// 640 CSS pixels across; smaller, its 8-pixel glyphs would lose columns
// to nearest-neighbour scaling ("Ihe" for "The"), so the largest box that
// fits shows it smoothed instead.

import { elements, focusScreen } from './page_elements.js';

// The picture's 4:3 shape, in mode 13h's pixels and in text mode's.
const SHAPES = { '13h': [320, 240], text: [640, 480] };

export function layOut() {
  const { monitor, stage, panel, controls } = elements;
  if (document.fullscreenElement === monitor) {
    fitPicture();
    return;
  }
  const style = getComputedStyle(stage);
  const beside = style.flexDirection === 'row';
  const top = stage.getBoundingClientRect().top + window.scrollY;
  let width, room;
  if (beside) {
    // A phone on its side: the controls keep the width they need.
    room = window.innerHeight - top - 8;
    const gap = parseFloat(style.columnGap) || 0;
    width = Math.max(Math.min(stage.clientWidth - controls.scrollWidth - gap, room * 4 / 3), 160);
    monitor.style.width = `${Math.floor(width)}px`;
  } else {
    monitor.style.width = '';
    width = monitor.clientWidth;
    room = window.innerHeight - top - panel.offsetHeight - (parseFloat(style.rowGap) || 0) - 8;
  }
  const wanted = width * 3 / 4;
  const height = Math.max(Math.min(room, wanted), Math.min(200, wanted));
  monitor.style.height = `${Math.floor(height)}px`;
  fitPicture();
}

// The picture in the monitor, for the mode it shows (its data-mode).
export function fitPicture() {
  const { monitor, canvas } = elements;
  const shownMode = monitor.dataset.mode === '13h' ? '13h' : 'text';
  const ratio = window.devicePixelRatio || 1;
  const roomWidth = monitor.clientWidth, roomHeight = monitor.clientHeight;
  const [shapeWidth, shapeHeight] = SHAPES[shownMode];
  const steps = Math.floor(Math.min(roomWidth * ratio / shapeWidth, roomHeight * ratio / shapeHeight));
  let width, height, smooth = false;
  if (steps >= 1 && (shownMode === '13h' || steps * shapeWidth / ratio >= shapeWidth)) {
    width = steps * shapeWidth / ratio;
    height = steps * shapeHeight / ratio;
  } else {
    width = Math.min(roomWidth, roomHeight * 4 / 3);
    height = width * 3 / 4;
    smooth = shownMode === 'text';
  }
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  canvas.toggleAttribute('data-smooth', smooth);
}

// Laid out again whenever the window, the page or full screen changes; in
// or out of full screen, the keys stay on the screen.
export function watchLayout() {
  document.addEventListener('fullscreenchange', () => {
    layOut();
    focusScreen();
  });
  window.addEventListener('resize', layOut);
  new ResizeObserver(layOut).observe(document.documentElement);
  layOut();
}
