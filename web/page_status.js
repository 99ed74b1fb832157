// What the page says: the status line under the screen, a polite live
// region, which says at each key wait what the program has just reported
// (a pass's title, its count); the one control of Continue, Break and Run
// again that fits what the program is doing; and a failure, said in the
// monitor over the screen with a Reload button. The body's data-state is
// what the program does: loading, running, key (waiting for one), ended,
// or failed and unsupported, after which nothing can be pressed but Reload.

import { elements, program } from './page_elements.js';

// Reports of the end, by exit status.
const ENDINGS = {
  0: 'The program has ended.',
  130: 'The program was ended by a break (Ctrl+C).',
};
const WAITING = 'Waiting for a key: press one, or tap the screen.';
// What the program prints before a key wait is said with it when it is a
// report, at most this many lines of the screen's width.
const REPORT_LINES = 2;
const SCREEN_COLUMNS = 80;

// Said after whatever the status line says, until it is taken back.
let note = '';
let pictured = false;
let keyWaits = 0;
let printed = '';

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
// the buttons could do but Reload. The first one is what happened; what
// follows it is its echo.
export function fail(state, words) {
  if (isFailed()) return;
  document.body.dataset.state = state;
  elements.statusLine.textContent = state === 'unsupported' ? `${program} cannot run here.` : `${program} stopped.`;
  elements.failureWords.textContent = words;
  elements.failure.hidden = false;
  elements.ask.hidden = true;
  showControls();
}

export function failed(words) {
  fail('failed', words);
}

// The controls for what the program is doing: in the slot, Continue at a
// key wait, Break while it runs, Run again at the end (vgapoly-steps'
// page, whose own bar has its keys, shows Break until the end); the bar's
// keys at a key wait; the rest once there is a picture. Hidden buttons keep
// their places.
export function showControls() {
  const { buttons, keys } = elements;
  const state = document.body.dataset.state;
  const dead = isFailed();
  const restored = document.body.dataset.restored === '1';
  const keyBar = keys.length > 0;
  buttons.again.hidden = !(state === 'ended' || restored);
  buttons.break.hidden = !buttons.again.hidden || !(state === 'running' || (keyBar && state === 'key'));
  buttons.continue.hidden = !buttons.again.hidden || !buttons.break.hidden;
  buttons.continue.disabled = dead || state !== 'key';
  buttons.break.disabled = dead || !['running', 'key'].includes(state);
  buttons.again.disabled = dead || buttons.again.hidden;
  buttons.screenshot.disabled = dead || !pictured;
  buttons.fullscreen.disabled = dead || !pictured;
  for (const key of keys) key.disabled = dead || state !== 'key';
}

// There is a picture to save from now on.
export function pictureShown() {
  pictured = true;
  showControls();
}

// What the program prints, kept from one key wait to the next.
export function printedText(text) {
  printed += text;
  if (printed.length > 4096) printed = printed.slice(-4096);
}

// What the program has just reported, in a sentence: the lines printed
// since the last key wait, when they are as few and as short as a report.
function report() {
  const lines = printed.split('\n').map(line => line.trim()).filter(Boolean);
  printed = '';
  if (lines.length === 0 || lines.length > REPORT_LINES || lines.some(line => line.length > SCREEN_COLUMNS)) return '';
  return lines.map(line => (/[.!?:]$/.test(line) ? line : `${line}.`)).join(' ');
}

// The body counts the key waits too, so that a script driving the page
// can tell one wait from the next.
export function waiting(yes) {
  if (yes) {
    document.body.dataset.keyWaits = String(++keyWaits);
    const said = report();
    setState('key', said ? `${said} ${WAITING}` : WAITING);
  } else {
    setState('running', 'Running\u2026');
  }
}

export function ended(status, why) {
  const ending = ENDINGS[status] ?? `The program ended with status ${status}.`;
  setState('ended', why ? `${ending} ${why}` : ending);
}
