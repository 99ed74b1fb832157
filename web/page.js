// The page around a program of vgapoly compiled to WebAssembly; the page
// front end (frontend/page/) is its other half. The page shows the
// emulated screen on a canvas in a 4:3 box as large as the window leaves
// room for, and the console's transcript below it as text. The program runs
// on the page's one thread and hands it over at its key waits and about
// once a frame; each time, the page takes its events and draws, and gives
// the thread back when the pause is over.
//
// This module starts the page and the program, and gives the front end
// VgapolyPage, what it calls; the modules beside it each do one job.

import { startCalm, paintInterval } from './page_calm.js';
import { takesKeys, toggleFullscreen, watchControls } from './page_controls.js';
import { elements, findElements, focusScreen, program } from './page_elements.js';
import { crashed, runtimeStarted, watchFailures } from './page_failures.js';
import { watchLayout } from './page_fit.js';
import { mode, watchLifecycle } from './page_passes.js';
import { pause, wake } from './page_pauses.js';
import { cursor, draw, drawCount, screenshot, startBlinking } from './page_picture.js';
import { ended, fail, failed, setState, showControls, waiting } from './page_status.js';

// A module with one function that makes a SIMD vector: the program's
// span stores use those instructions, so a browser must have them.
const SIMD_PROBE = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // header
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,        // type: () -> v128
  0x03, 0x02, 0x01, 0x00,                          // one function of it
  0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0x0b,  // i32.const 0; i8x16.splat
]);

// The transcript follows what is printed, unless the reader has scrolled
// back in it.
function console_(text) {
  const { transcript } = elements;
  const following = transcript.scrollTop + transcript.clientHeight >= transcript.scrollHeight - 4;
  transcript.append(text);
  if (following) transcript.scrollTop = transcript.scrollHeight;
}

// What the front end calls, by these names; a script that watches the page
// may wrap them.
window.VgapolyPage = {
  pause, wake, draw, cursor, mode, waiting, ended, console: console_, screenshot, toggleFullscreen, takesKeys,
  paintInterval, draws: drawCount,
};

function start() {
  findElements();
  startCalm();
  watchControls();
  startBlinking();
  watchLayout();
  showControls();
  watchLifecycle();

  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(SIMD_PROBE)) {
    fail('unsupported', `This browser cannot run WebAssembly with SIMD, which ${program} needs, ` +
         'so nothing runs here. Recent versions of Chromium, Firefox and Safari can run it.');
    return;
  }

  // ?display=none runs the program with nothing drawn; the front ends'
  // table judges any other name.
  const display = new URLSearchParams(window.location.search).get('display');
  elements.monitor.dataset.display = display ?? 'page';
  watchFailures();
  window.Module = {
    arguments: display === null ? [] : [`--display=${display}`],
    print: text => console.log(text),
    printErr: text => console.warn(text),
    onAbort: what => crashed(what),
    onRuntimeInitialized: () => {
      runtimeStarted();
      setState('running', 'Running\u2026');
    },
  };
  const script = document.createElement('script');
  script.src = `${program}.js`;
  script.onerror = () => failed(`The program could not be loaded (${program}.js did not arrive). ` +
                                'Check the connection and reload the page.');
  document.body.append(script);
  focusScreen();
}

if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', start);
} else {
  start();
}
