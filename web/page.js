// The page around a program of vgapoly compiled to WebAssembly; the page
// front end (frontend/page.cpp) is its other half. The page shows the
// emulated screen on a canvas in a 4:3 box as large as the window leaves
// room for, and the console's transcript below it as text. The program runs
// on the page's one thread and hands it over at its key waits and about
// once a frame; each time, the page takes its events and draws, and gives
// the thread back when the pause is over.
'use strict';

const VgapolyPage = (() => {
  // The text cursor blinks as the window's: on, off, a quarter second each.
  const CURSOR_PHASE_MS = 250;
  const CELL_WIDTH = 8;
  const CELL_HEIGHT = 16;
  // Calm: a moving picture is drawn at most this often.
  const CALM_INTERVAL_MS = 500;
  // The picture's 4:3 shape, in mode 13h's pixels and in text mode's.
  const SHAPES = { '13h': [320, 240], text: [640, 480] };
  // What the page's controls ask of the program (vgapoly_page_control).
  const CONTROL_KEY = 0;
  const CONTROL_BREAK = 1;
  const CALM_SETTING = 'vgapoly-calm';
  // Reports of the end, by exit status.
  const ENDINGS = {
    0: 'The program has ended.',
    130: 'The program was ended by a break (Ctrl+C).',
  };
  // A module with one function that makes a SIMD vector: the program's
  // span stores use those instructions, so a browser must have them.
  const SIMD_PROBE = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // header
    0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,        // type: () -> v128
    0x03, 0x02, 0x01, 0x00,                          // one function of it
    0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0x0b,  // i32.const 0; i8x16.splat
  ]);

  let program = 'vgapoly';
  let title = '';
  let canvas, context, monitor, stage, panel, controls, transcript, statusLine, failure, calmSwitch;
  let buttons = {};
  let screenshots = 0;
  let draws = 0;
  // The picture as the program last drew it, without the cursor, which the
  // page blinks over it; a screenshot saves this.
  let picture = null;
  let cursorAt = null;  // { x, y, colour } in the canvas's pixels, or null
  let cursorShown = false;
  let shownMode = 'text';
  // A pass the page was hidden or frozen during is no fair count; the
  // reader hears so beside its report, until the next pass begins.
  let passRunning = false;
  let passDisturbed = false;
  let disturbedNote = '';

  // ---- What the page says ----

  function setState(state, text) {
    if (isFailed()) return;
    document.body.dataset.state = state;
    statusLine.textContent = disturbedNote ? `${text} ${disturbedNote}` : text;
    showControls();
  }

  function isFailed() {
    const state = document.body.dataset.state;
    return state === 'failed' || state === 'unsupported';
  }

  // A failure is said in the monitor, over the screen, and ends everything
  // the buttons could do. The first one is what happened; what follows it
  // is its echo.
  function fail(state, words) {
    if (isFailed()) return;
    document.body.dataset.state = state;
    statusLine.textContent = state === 'unsupported' ? `${program} cannot run here.` : `${program} stopped.`;
    failure.textContent = words;
    failure.hidden = false;
    showControls();
  }

  function failed(words) {
    fail('failed', words);
  }

  // One of Continue, Break and Run again, for what the program is doing.
  function showControls() {
    const state = document.body.dataset.state;
    const dead = state === 'failed' || state === 'unsupported';
    const restored = document.body.dataset.restored === '1';
    buttons.again.hidden = !(state === 'ended' || restored);
    buttons.break.hidden = state !== 'running' || restored;
    buttons.continue.hidden = !buttons.again.hidden || !buttons.break.hidden;
    buttons.continue.disabled = state !== 'key';
    for (const name of ['again', 'break', 'continue', 'fullscreen', 'screenshot']) {
      if (dead) buttons[name].disabled = true;
    }
    if (!dead) buttons.screenshot.disabled = !picture;
  }

  // ---- The program's pauses ----
  //
  // One pause at a time: the program waits in it and goes on when it is
  // resolved, by its timer, by a message for a pause of no time (a timer
  // would be held back to 4 ms when timers chain), or by a key.
  const channel = new MessageChannel();
  let pauseNumber = 0;
  let pauseEnd = null;
  let pauseTimer = 0;

  function pause(ms) {
    return new Promise(resolve => {
      const number = ++pauseNumber;
      pauseEnd = resolve;
      if (ms > 0) {
        pauseTimer = setTimeout(wake, ms);
      } else {
        channel.port2.postMessage(number);
      }
    });
  }

  function wake() {
    if (!pauseEnd) return;
    clearTimeout(pauseTimer);
    const end = pauseEnd;
    pauseEnd = null;
    end();
  }

  channel.port1.onmessage = event => {
    if (event.data === pauseNumber) wake();
  };

  // ---- What the program tells the page ----

  function draw(pixels, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (!picture || picture.width !== width || picture.height !== height) {
      picture = new ImageData(width, height);
      buttons.screenshot.disabled = isFailed();
    }
    picture.data.set(pixels);
    context.putImageData(picture, 0, 0);
    ++draws;
    cursorShown = false;  // the front end says where it goes next
  }

  // How long a moving picture (mode 13h) stays before the next is drawn:
  // nothing is drawn in a hidden tab, and calm draws about twice a second.
  function paintInterval(moving) {
    if (document.hidden) return -1;
    return moving && calmSwitch.checked ? CALM_INTERVAL_MS : 0;
  }

  // The text cursor: the bottom two scan lines of the cell at row, column,
  // in the colour `rgba` (red in the low byte); a negative row for none.
  function cursor(row, column, rgba) {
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
      context.fillStyle = cursorAt.colour;
      context.fillRect(cursorAt.x, cursorAt.y, CELL_WIDTH, 2);
      cursorShown = true;
    } else {
      blinkOff();
    }
  }

  function blinkOff() {
    if (picture) context.putImageData(picture, 0, 0, cursorAt.x, cursorAt.y, CELL_WIDTH, 2);
    cursorShown = false;
  }

  // The title keeps the page's own and names the mode after the program's
  // name: "vgapoly: mode 13h - filled polygons ...".
  function mode(number) {
    shownMode = number === 0x13 ? '13h' : 'text';
    monitor.dataset.mode = shownMode;
    const what = title.startsWith(`${program}: `) ? title.slice(program.length + 2) : title;
    document.title = `${program}: ${shownMode === '13h' ? 'mode 13h' : 'text mode'} \u2013 ${what}`;
    // A pass runs in mode 13h; its report follows in text mode.
    if (shownMode === '13h') {
      passRunning = true;
      passDisturbed = false;
      disturbedNote = '';
    } else if (passRunning) {
      passRunning = false;
      if (passDisturbed) {
        disturbedNote = 'The page was hidden or frozen during that pass, so its count is low.';
        document.body.dataset.disturbedPasses = String(Number(document.body.dataset.disturbedPasses ?? 0) + 1);
      }
    }
    fitPicture();
  }

  let keyWaits = 0;

  // The body counts the key waits too, so that a script driving the page
  // can tell one wait from the next.
  function waiting(yes) {
    if (yes) {
      document.body.dataset.keyWaits = String(++keyWaits);
      setState('key', 'Waiting for a key: press any key, tap the screen or Continue.');
    } else {
      setState('running', 'Running\u2026');
    }
  }

  function ended(status, why) {
    const ending = ENDINGS[status] ?? `The program ended with status ${status}.`;
    setState('ended', why ? `${ending} ${why}` : ending);
  }

  // The transcript follows what is printed, unless the reader has scrolled
  // back in it.
  function console_(text) {
    const following = transcript.scrollTop + transcript.clientHeight >= transcript.scrollHeight - 4;
    transcript.append(text);
    if (following) transcript.scrollTop = transcript.scrollHeight;
  }

  // The picture as the program drew it, cursor left out: 320 x 200 in mode
  // 13h, 640 x 400 in text mode; named as the commands name theirs.
  function screenshot() {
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

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (monitor.requestFullscreen) {
      monitor.requestFullscreen().catch(() => {});
    }
  }

  // Keys go to the program while the focus is on the screen or on nothing
  // in particular; on a button, a link or the transcript they are theirs.
  function takesKeys() {
    const focus = document.activeElement;
    return !focus || focus === document.body || focus === document.documentElement ||
           focus === canvas || focus === monitor;
  }

  // The screen takes the focus, without the page scrolling to it.
  function focusScreen() {
    canvas.focus({ preventScroll: true });
  }

  function control(what) {
    if (typeof Module === 'object' && typeof Module._vgapoly_page_control === 'function') {
      Module._vgapoly_page_control(what);
    }
  }

  // ---- Where the picture goes ----
  //
  // The monitor takes the height the window has left once what stands above
  // and beside it has its room, no more than its width asks for in 4:3; the
  // picture then takes the largest box in it. Mode 13h goes in whole steps
  // of 320 x 240 device pixels, every pixel sharp, wherever one step fits.
  // Text mode goes in whole steps of 640 x 480 where one step is at least
  // 640 CSS pixels across; smaller, its 8-pixel glyphs would lose columns
  // to nearest-neighbour scaling ("Ihe" for "The"), so the largest box that
  // fits shows it smoothed instead.

  function layOut() {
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

  function fitPicture() {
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

  // ---- What happens to the page ----

  function disturbed() {
    if (passRunning && document.body.dataset.state === 'running') passDisturbed = true;
  }

  function watchLifecycle() {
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
        disturbedNote = '';
        setState(document.body.dataset.state,
                 'This page was away during a pass, so its count will be low. Run again to time it afresh.');
      }
      focusScreen();
    });
  }

  // Only the page's own scripts' errors stop it; an error of a browser
  // extension, or of anything else on the page, is none of its business.
  // Its files lie beside the page; a stack names them by their addresses.
  function ownFiles() {
    const base = new URL('.', window.location.href).href;
    return ['page.js', `${program}.js`, `${program}.wasm`].map(name => base + name);
  }

  function ownScript(url) {
    return typeof url === 'string' && ownFiles().some(file => url === file || url.startsWith(`${file}:`) ||
                                                      url.startsWith(`${file}?`));
  }

  function ownError(error) {
    const stack = error && typeof error.stack === 'string' ? error.stack : '';
    return ownFiles().some(file => stack.includes(file));
  }

  function watchFailures() {
    window.addEventListener('error', event => {
      if (event.target !== window) {
        return;  // a resource that failed to load; its own handler says which
      }
      if (ownScript(event.filename) || ownError(event.error)) crashed(event.error ?? event.message);
    });
    window.addEventListener('unhandledrejection', event => {
      if (ownError(event.reason)) crashed(event.reason);
    });
  }

  let runtimeUp = false;

  // Whatever went wrong, in plain words; the details on the browser's
  // console, for whoever looks into it.
  function crashed(what) {
    console.error(`${program}:`, what);
    if (!runtimeUp) {
      failed(`The program could not be loaded (${program}.wasm is missing or damaged). ` +
             'Reload the page to try again.');
    } else {
      failed(`The program stopped with an internal error. Reload the page to run it again.`);
    }
  }

  // ---- Start ----

  function start() {
    program = document.body.dataset.program || program;
    title = document.title;
    canvas = document.getElementById('screen');
    context = canvas.getContext('2d');
    monitor = document.getElementById('monitor');
    stage = document.getElementById('stage');
    panel = document.getElementById('panel');
    controls = document.getElementById('controls');
    transcript = document.getElementById('transcript');
    statusLine = document.getElementById('status');
    failure = document.getElementById('failure');
    calmSwitch = document.getElementById('calm');
    for (const name of ['continue', 'break', 'again', 'fullscreen', 'screenshot']) {
      buttons[name] = document.getElementById(name);
    }

    // Calm follows the reader's setting for reduced motion, until the
    // reader chooses otherwise on the page.
    let chosen = null;
    try {
      chosen = window.localStorage.getItem(CALM_SETTING);
    } catch {
      chosen = null;
    }
    calmSwitch.checked = chosen !== null ? chosen === '1' : window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    calmSwitch.addEventListener('change', () => {
      try {
        window.localStorage.setItem(CALM_SETTING, calmSwitch.checked ? '1' : '0');
      } catch {
        // a page without storage forgets the choice on reload
      }
    });

    // The full-screen button only where a page may go full screen (not in
    // Safari on an iPhone).
    buttons.fullscreen.hidden = !(document.fullscreenEnabled && monitor.requestFullscreen);

    setInterval(() => cursorAt && !document.hidden && blink(), CURSOR_PHASE_MS / 5);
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
    document.addEventListener('fullscreenchange', () => {
      layOut();
      focusScreen();
    });
    window.addEventListener('resize', layOut);
    new ResizeObserver(layOut).observe(document.documentElement);
    layOut();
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
    monitor.dataset.display = display ?? 'page';
    watchFailures();
    window.Module = {
      arguments: display === null ? [] : [`--display=${display}`],
      print: text => console.log(text),
      printErr: text => console.warn(text),
      onAbort: what => crashed(what),
      onRuntimeInitialized: () => {
        runtimeUp = true;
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

  return {
    pause, wake, draw, cursor, mode, waiting, ended, console: console_, screenshot, toggleFullscreen, takesKeys,
    paintInterval, draws: () => draws,
  };
})();
