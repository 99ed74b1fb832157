// Loading the program. Its script is this page's own (the build bundles
// them into one file); its wasm is fetched here, counted into the progress
// bar in the monitor as it arrives and compiled meanwhile. A download that
// has brought nothing new for 15 s is said to be stuck, with a Reload
// button, and goes on by itself should the bytes come after all. What can
// go wrong is told apart: WebAssembly switched off, WebAssembly without
// SIMD, the wasm missing, cut short or damaged.

import { elements, program } from './page_elements.js';
import { failed, setState } from './page_status.js';

// Said to be stuck after this long with nothing new.
const STALL_MS = 15000;

// The wasm's size, which the build writes into the page's script: a server
// may send it compressed, and then says only the compressed size.
const WASM_BYTES = typeof VGAPOLY_WASM_BYTES === 'number' ? VGAPOLY_WASM_BYTES : 0;

// A module with one function that makes a SIMD vector: the program's
// span stores use those instructions, so a browser must have them.
const SIMD_PROBE = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // header
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,        // type: () -> v128
  0x03, 0x02, 0x01, 0x00,                          // one function of it
  0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0x0b,  // i32.const 0; i8x16.splat
]);

let running = null;

// The program's module once it is being made: its exports, for the
// page's controls.
export function programModule() {
  return running;
}

// Why this browser cannot run the program, in plain words, or '' when it can.
export function unsupported() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    return `WebAssembly is switched off in this browser, and ${program} is WebAssembly, so nothing runs here. ` +
           'It is off in some modes made for safety (a lockdown mode, or JavaScript without its compiler); ' +
           'switch it on for this page, then reload.';
  }
  if (!WebAssembly.validate(SIMD_PROBE)) {
    return `This browser runs WebAssembly, but not its SIMD instructions, which ${program} needs, ` +
           'so nothing runs here. Chromium 91, Firefox 89 and Safari 16.4 and their later versions have them.';
  }
  return '';
}

const kilobytes = bytes => `${Math.round(bytes / 1024)} kB`;

// The loading's words in the monitor, and the Reload button beside them
// when the download is stuck.
function sayLoading(received, stuck) {
  const { loadingWords, loadingReload: reload, progress } = elements;
  const sofar = WASM_BYTES ? `${kilobytes(Math.min(received, WASM_BYTES))} of ${kilobytes(WASM_BYTES)}` : kilobytes(received);
  if (stuck) {
    loadingWords.textContent = `Nothing more of ${program}.wasm has arrived for ${STALL_MS / 1000} seconds ` +
                               `(${sofar} so far). Check the connection, then reload.`;
    setState('loading', 'Loading is stuck: nothing has arrived for a while.');
  } else {
    loadingWords.textContent = `Loading ${program}: ${sofar}`;
    if (!reload.hidden) setState('loading', 'Loading\u2026');
  }
  reload.hidden = !stuck;
  if (WASM_BYTES) progress.value = Math.min(received / WASM_BYTES, 1);
}

class LoadFailure extends Error {}

// The wasm, counted as it arrives and compiled as it comes, with `imports`.
async function fetchWasm(imports) {
  const url = `${program}.wasm`;
  let received = 0;
  let stall = 0;
  const watch = () => {
    clearTimeout(stall);
    stall = setTimeout(() => sayLoading(received, true), STALL_MS);
  };
  watch();
  sayLoading(0, false);
  try {
    let response;
    try {
      response = await fetch(url);
    } catch {
      throw new LoadFailure(`${url} did not arrive: the connection failed.`);
    }
    if (!response.ok) throw new LoadFailure(`${url} did not arrive: the server answered ${response.status}.`);
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        let part;
        try {
          part = await reader.read();
        } catch {
          controller.error(new LoadFailure(`${url} stopped arriving part way.`));
          return;
        }
        if (part.done) {
          controller.close();
          return;
        }
        received += part.value.length;
        watch();
        sayLoading(received, false);
        controller.enqueue(part.value);
      },
    });
    try {
      return await WebAssembly.instantiateStreaming(new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }),
                                                    imports);
    } catch (error) {
      if (error instanceof LoadFailure) throw error;
      const short = WASM_BYTES && received < WASM_BYTES ? ` (${kilobytes(received)} of ${kilobytes(WASM_BYTES)} came)` : '';
      throw new LoadFailure(`${url} arrived damaged${short}, so the program cannot start.`);
    }
  } finally {
    clearTimeout(stall);
  }
}

// Makes the program with `createProgram` (its module's factory) and the
// page's `settings` for it; its wasm comes through fetchWasm.
export function loadProgram(createProgram, settings) {
  running = settings;
  settings.instantiateWasm = (imports, receive) => {
    fetchWasm(imports).then(({ instance, module }) => receive(instance, module), error => {
      console.error(`${program}:`, error);
      failed(`${error instanceof LoadFailure ? error.message : `${program}.wasm could not be loaded.`} ` +
             'Reload the page to try again.');
    });
    return {};
  };
  // A failure on the way is said by the page's own handlers; the promise
  // has nothing to add.
  createProgram(settings).catch(() => {});
}
