// The page by touch and by keys: a tap or a click on the screen is a key,
// the buttons do what their names say, and keys go to the program while the
// focus is on the screen. Whatever control is used, the focus goes back to
// the screen afterwards, so a key pressed next is the program's and never
// the control's again (Space would toggle Calm back off).

import { elements, focusScreen } from './page_elements.js';
import { screenshot } from './page_picture.js';
import { programModule } from './page_load.js';

// The key a tap on the screen and Continue send: Space, which every pause
// of the demo and the toolkit takes, and which is vgapoly-steps' next step.
const SPACE = 32;

function key(code) {
  programModule()?._vgapoly_page_key?.(code);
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
  const { buttons, monitor, keys } = elements;
  // The full-screen button only where a page may go full screen (not in
  // Safari on an iPhone).
  buttons.fullscreen.hidden = !(document.fullscreenEnabled && monitor.requestFullscreen);
  // A tap or a click on the screen is a key.
  monitor.addEventListener('click', () => {
    focusScreen();
    if (['key', 'running'].includes(document.body.dataset.state)) key(SPACE);
  });
  const thenScreen = action => () => {
    action();
    focusScreen();
  };
  buttons.continue.addEventListener('click', thenScreen(() => key(SPACE)));
  buttons.break.addEventListener('click', thenScreen(() => programModule()?._vgapoly_page_break?.()));
  buttons.fullscreen.addEventListener('click', thenScreen(toggleFullscreen));
  buttons.screenshot.addEventListener('click', thenScreen(screenshot));
  for (const button of keys) {
    button.addEventListener('click', thenScreen(() => key(Number(button.dataset.key))));
  }
  // Run again starts afresh. (The Reload buttons of the monitor's messages
  // are the page's own, in its HTML, so they work before this script has
  // come, or where it never does.)
  buttons.again.addEventListener('click', () => window.location.reload());
}
