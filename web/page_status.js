// What the page says: the status line under the screen, the one control of
// Continue, Break and Run again that fits what the program is doing, and a
// failure, said in the monitor over the screen. The body's data-state is
// what the program does: loading, running, key (waiting for one), ended,
// or failed and unsupported, after which nothing can be pressed.

import { elements, program } from './page_elements.js';

// Reports of the end, by exit status.
const ENDINGS = {
  0: 'The program has ended.',
  130: 'The program was ended by a break (Ctrl+C).',
};

// Said after whatever the status line says, until it is taken back.
let note = '';
let pictured = false;
let keyWaits = 0;

export function setNote(text) {
  note = text;
}

export function setState(state, text) {
  if (isFailed()) return;
  document.body.dataset.state = state;
  elements.statusLine.textContent = note ? `${text} ${note}` : text;
  showControls();
}

export function isFailed() {
  const state = document.body.dataset.state;
  return state === 'failed' || state === 'unsupported';
}

// A failure is said in the monitor, over the screen, and ends everything
// the buttons could do. The first one is what happened; what follows it
// is its echo.
export function fail(state, words) {
  if (isFailed()) return;
  document.body.dataset.state = state;
  elements.statusLine.textContent = state === 'unsupported' ? `${program} cannot run here.` : `${program} stopped.`;
  elements.failure.textContent = words;
  elements.failure.hidden = false;
  showControls();
}

export function failed(words) {
  fail('failed', words);
}

// One of Continue, Break and Run again, for what the program is doing.
export function showControls() {
  const { buttons } = elements;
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
  if (!dead) buttons.screenshot.disabled = !pictured;
}

// There is a picture to save from now on.
export function pictureShown() {
  pictured = true;
  showControls();
}

// The body counts the key waits too, so that a script driving the page
// can tell one wait from the next.
export function waiting(yes) {
  if (yes) {
    document.body.dataset.keyWaits = String(++keyWaits);
    setState('key', 'Waiting for a key: press any key, tap the screen or Continue.');
  } else {
    setState('running', 'Running\u2026');
  }
}

export function ended(status, why) {
  const ending = ENDINGS[status] ?? `The program ended with status ${status}.`;
  setState('ended', why ? `${ending} ${why}` : ending);
}
