// The page around a program of vgapoly compiled to WebAssembly; the page
// front end (frontend/page.cpp) is its other half. The page shows the
// emulated screen on a canvas in the 4:3 box the front end gives it, and the
// console's transcript below it as text. The program runs on the page's one
// thread and hands it over at its key waits and about once a frame; each
// time, the page takes its events and draws, and gives the thread back when
// the pause is over.
'use strict';

const VgapolyPage = (() => {
  // The text cursor blinks as the window's: on, off, a quarter second each.
  const CURSOR_PHASE_MS = 250;
  const CELL_WIDTH = 8;
  const CELL_HEIGHT = 16;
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
  let canvas, context, monitor, transcript, statusLine;
  let screenshots = 0;
  // The picture as the program last drew it, without the cursor, which the
  // page blinks over it; a screenshot saves this.
  let picture = null;
  let cursorAt = null;  // { x, y, colour } in the canvas's pixels, or null
  let cursorShown = false;

  function setState(state, text) {
    document.body.dataset.state = state;
    statusLine.textContent = text;
  }

  function failed(what) {
    setState('failed', `${program} stopped: ${what}`);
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
    if (!picture || picture.width !== width || picture.height !== height) picture = new ImageData(width, height);
    picture.data.set(pixels);
    context.putImageData(picture, 0, 0);
    cursorShown = false;  // the front end says where it goes next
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

  // The title names the mode, as the window's does: "vgapoly: mode 13h".
  function mode(number) {
    const graphics = number === 0x13;
    monitor.dataset.mode = graphics ? '13h' : 'text';
    document.title = `${program}: ${graphics ? 'mode 13h' : 'text mode'}`;
  }

  let keyWaits = 0;

  // The body counts the key waits too, so that a script driving the page
  // can tell one wait from the next.
  function waiting(yes) {
    if (yes) {
      document.body.dataset.keyWaits = String(++keyWaits);
      setState('key', 'Waiting for a key: press any key on the screen to go on.');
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

  // ---- Start ----

  function start() {
    program = document.body.dataset.program || program;
    canvas = document.getElementById('screen');
    context = canvas.getContext('2d');
    monitor = document.getElementById('monitor');
    transcript = document.getElementById('transcript');
    statusLine = document.getElementById('status');

    setInterval(() => cursorAt && blink(), CURSOR_PHASE_MS / 5);
    monitor.addEventListener('click', () => canvas.focus());
    document.addEventListener('fullscreenchange', () => canvas.focus());
    document.getElementById('fullscreen').addEventListener('click', () => {
      toggleFullscreen();
      canvas.focus();
    });
    document.getElementById('screenshot').addEventListener('click', () => {
      screenshot();
      canvas.focus();
    });

    if (typeof WebAssembly !== 'object' || !WebAssembly.validate(SIMD_PROBE)) {
      setState('unsupported', `This browser cannot run WebAssembly with SIMD, which ${program} needs, ` +
               'so nothing runs here. Recent versions of Chromium, Firefox and Safari can run it.');
      return;
    }

    // ?display=none runs the program with nothing drawn; the front ends'
    // table judges any other name.
    const display = new URLSearchParams(window.location.search).get('display');
    monitor.dataset.display = display ?? 'page';
    window.addEventListener('error', event => failed(event.message));
    window.addEventListener('unhandledrejection', event => failed(String(event.reason)));
    window.Module = {
      arguments: display === null ? [] : [`--display=${display}`],
      print: text => console.log(text),
      printErr: text => console.warn(text),
      onAbort: what => failed(String(what)),
      onRuntimeInitialized: () => setState('running', 'Running\u2026'),
    };
    const script = document.createElement('script');
    script.src = `${program}.js`;
    script.onerror = () => failed(`${program}.js could not be loaded`);
    document.body.append(script);
    canvas.focus();
  }

  document.addEventListener('DOMContentLoaded', start);

  return { pause, wake, draw, cursor, mode, waiting, ended, console: console_, screenshot, toggleFullscreen };
})();
