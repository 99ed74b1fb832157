// The mode the program shows, in the title and on the monitor, and what
// happens to the page during a timed pass. A pass runs in mode 13h and its
// report follows in text mode; a pass the page was hidden or frozen during
// is no fair count, and the reader hears so beside its report, until the
// next pass begins.

import { elements, focusScreen, program, title } from './page_elements.js';
import { setNote, setState } from './page_status.js';

let passRunning = false;
let passDisturbed = false;

// The title keeps the page's own and names the mode after the program's
// name: "vgapoly: mode 13h - filled polygons ...".
export function mode(number) {
  const shownMode = number === 0x13 ? '13h' : 'text';
  elements.monitor.dataset.mode = shownMode;
  const what = title.startsWith(`${program}: `) ? title.slice(program.length + 2) : title;
  document.title = `${program}: ${shownMode === '13h' ? 'mode 13h' : 'text mode'} \u2013 ${what}`;
  if (shownMode === '13h') {
    passRunning = true;
    passDisturbed = false;
    setNote('');
  } else if (passRunning) {
    passRunning = false;
    if (passDisturbed) {
      setNote('The page was hidden or frozen during that pass, so its count is low.');
      document.body.dataset.disturbedPasses = String(Number(document.body.dataset.disturbedPasses ?? 0) + 1);
    }
  }
}

function disturbed() {
  if (passRunning && document.body.dataset.state === 'running') passDisturbed = true;
}

export function watchLifecycle() {
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) disturbed();
  });
  document.addEventListener('freeze', disturbed);
  window.addEventListener('pagehide', disturbed);
  // Back from the back/forward cache: a pass that was under way has lost
  // its time, so the page offers to start afresh, and the keys go to the
  // screen again rather than to the last link followed.
  window.addEventListener('pageshow', event => {
    if (!event.persisted) return;
    if (passRunning && ['running', 'key'].includes(document.body.dataset.state)) {
      document.body.dataset.restored = '1';
      setNote('');
      setState(document.body.dataset.state,
               'This page was away during a pass, so its count will be low. Run again to time it afresh.');
    }
    focusScreen();
  });
}
