// The page by touch and by keys: a tap or a click on the screen is a key,
// the buttons do what their names say and hand the focus back to the
// screen, and keys go to the program while the focus is on the screen.

import { elements, focusScreen } from './page_elements.js';
import { screenshot } from './page_picture.js';

// What the page's controls ask of the program (vgapoly_page_control).
const CONTROL_KEY = 0;
const CONTROL_BREAK = 1;

function control(what) {
  if (typeof Module === 'object' && typeof Module._vgapoly_page_control === 'function') {
    Module._vgapoly_page_control(what);
  }
}

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (elements.monitor.requestFullscreen) {
    elements.monitor.requestFullscreen().catch(() => {});
  }
}

// Keys go to the program while the focus is on the screen or on nothing
// in particular; on a button, a link or the transcript they are theirs.
export function takesKeys() {
  const { canvas, monitor } = elements;
  const focus = document.activeElement;
  return !focus || focus === document.body || focus === document.documentElement ||
         focus === canvas || focus === monitor;
}

export function watchControls() {
  const { buttons, monitor } = elements;
  // The full-screen button only where a page may go full screen (not in
  // Safari on an iPhone).
  buttons.fullscreen.hidden = !(document.fullscreenEnabled && monitor.requestFullscreen);
  // A tap or a click on the screen is a key.
  monitor.addEventListener('click', () => {
    focusScreen();
    if (['key', 'running'].includes(document.body.dataset.state)) control(CONTROL_KEY);
  });
  const thenScreen = action => () => {
    action();
    focusScreen();
  };
  buttons.continue.addEventListener('click', thenScreen(() => control(CONTROL_KEY)));
  buttons.break.addEventListener('click', thenScreen(() => control(CONTROL_BREAK)));
  buttons.again.addEventListener('click', () => window.location.reload());
  buttons.fullscreen.addEventListener('click', thenScreen(toggleFullscreen));
  buttons.screenshot.addEventListener('click', thenScreen(screenshot));
}
