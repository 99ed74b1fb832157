// The parts of the page that its modules work on, found once the page has
// loaded, and which program the page runs (its body's data-program).

export let program = 'vgapoly';
// The page's own title, before the mode is named in it.
export let title = '';
export const elements = { buttons: {}, keys: [] };

export function findElements() {
  program = document.body.dataset.program || program;
  title = document.title;
  const byId = id => document.getElementById(id);
  elements.canvas = byId('screen');
  elements.monitor = byId('monitor');
  elements.transcript = byId('transcript');
  elements.statusLine = byId('status');
  elements.loadingWords = byId('loading-words');
  elements.loadingReload = byId('loading-reload');
  elements.progress = byId('progress');
  elements.ask = byId('ask');
  elements.failure = byId('failure');
  elements.failureWords = byId('failure-words');
  elements.calmSwitch = byId('calm');
  for (const name of ['continue', 'break', 'again', 'fullscreen', 'screenshot', 'ask-calm', 'ask-full']) {
    elements.buttons[name] = byId(name);
  }
  // vgapoly-steps' bar: a button for each of its keys, by the code it sends.
  elements.keys = [...document.querySelectorAll('#keys button')];
}

// The screen takes the focus, without the page scrolling to it.
export function focusScreen() {
  elements.canvas.focus({ preventScroll: true });
}
