// The page around a program of vgapoly compiled to WebAssembly; the page
// front end (frontend/page/) is its other half. The page shows the
// emulated screen on a canvas in a 4:3 box as large as the window leaves
// room for, and the console's transcript below it as text. The program runs
// on the page's one thread and hands it over at its key waits and about
// once a frame; each time, the page takes its events and draws, and gives
// the thread back when the pause is over.
//
// This module starts the page and the program, and gives the front end
// VgapolyPage, what it calls; the modules beside it each do one job. The
// build bundles them with the program's own script into one file for each
// program (web/bundle.cmake), whose entry hands startPage the program.

import { askBeforeThePasses, paintInterval, startCalm } from './page_calm.js';
import { takesKeys, toggleFullscreen, watchControls } from './page_controls.js';
import { elements, findElements, focusScreen } from './page_elements.js';
import { crashed, runtimeStarted, watchFailures } from './page_failures.js';
import { watchLayout } from './page_fit.js';
import { loadProgram, unsupported } from './page_load.js';
import { mode, watchLifecycle } from './page_passes.js';
import { pause, wake } from './page_pauses.js';
import { cursor, draw, drawCount, screenshot, shownPicture, startBlinking } from './page_picture.js';
import { ended, fail, printedText, setState, showControls, waiting } from './page_status.js';

// The transcript follows what is printed, unless the reader has scrolled
// back in it.
function console_(text) {
  const { transcript } = elements;
  const following = transcript.scrollTop + transcript.clientHeight >= transcript.scrollHeight - 4;
  transcript.append(text);
  printedText(text);
  if (following) transcript.scrollTop = transcript.scrollHeight;
}

// What the front end calls, by these names; a script that watches the page
// may wrap them.
window.VgapolyPage = {
  pause, wake, draw, cursor, mode, waiting, ended, console: console_, screenshot, toggleFullscreen, takesKeys,
  paintInterval, draws: drawCount, picture: shownPicture,
};

// Starts the page, and the program `createProgram` makes (its module's
// factory).
function start(createProgram) {
  findElements();
  startCalm();
  watchControls();
  startBlinking();
  watchLayout();
  showControls();
  watchLifecycle();
  focusScreen();

  const refusal = unsupported();
  if (refusal) {
    fail('unsupported', refusal);
    return;
  }

  // ?display=none runs the program with nothing drawn; the front ends'
  // table judges any other name.
  const display = new URLSearchParams(window.location.search).get('display');
  elements.monitor.dataset.display = display ?? 'page';
  watchFailures();
  loadProgram(createProgram, {
    arguments: display === null ? [] : [`--display=${display}`],
    print: text => console.log(text),
    printErr: text => console.warn(text),
    onAbort: what => crashed(what),
    onRuntimeInitialized: () => {
      runtimeStarted();
      setState('running', 'Running\u2026');
      askBeforeThePasses();
    },
  });
}

export function startPage(createProgram) {
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', () => start(createProgram));
  } else {
    start(createProgram);
  }
}
