// Only the page's own script's errors stop it; an error of a browser
// extension, or of anything else on the page, is none of its business.
// Its files lie beside the page, and a stack names them by their
// addresses: the page's script, which holds the program's, and the
// program's wasm.

import { program } from './page_elements.js';
import { failed } from './page_status.js';

let runtimeUp = false;

// The addresses of the page's own files, as a pattern.
function ownFiles() {
  const escape = words => words.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const base = escape(new URL('.', window.location.href).href);
  return `${base}(?:${escape(program)}\\.js|${escape(program)}\\.wasm)`;
}

function ownScript(url) {
  return typeof url === 'string' && new RegExp(`^${ownFiles()}(?:$|[:?])`).test(url);
}

function ownError(error) {
  const stack = error && typeof error.stack === 'string' ? error.stack : '';
  return new RegExp(ownFiles()).test(stack);
}

export function watchFailures() {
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

// From now on a failure is the program's, not its loading's.
export function runtimeStarted() {
  runtimeUp = true;
}

// Whatever went wrong, in plain words; the details on the browser's
// console, for whoever looks into it.
export function crashed(what) {
  console.error(`${program}:`, what);
  if (!runtimeUp) {
    failed(`The program could not be started (${program}.wasm is missing or damaged). Reload the page to try again.`);
  } else {
    failed('The program stopped with an internal error. Reload the page to run it again.');
  }
}
