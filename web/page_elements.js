// The parts of the page that its modules work on, found once the page has
// loaded, and which program the page runs (its body's data-program).

export let program = 'vgapoly';
// The page's own title, before the mode is named in it.
export let title = '';
export const elements = { buttons: {} };

export function findElements() {
  program = document.body.dataset.program || program;
  title = document.title;
  const byId = id => document.getElementById(id);
  elements.canvas = byId('screen');
  elements.context = elements.canvas.getContext('2d');
  elements.monitor = byId('monitor');
  elements.stage = byId('stage');
  elements.panel = byId('panel');
  elements.controls = byId('controls');
  elements.transcript = byId('transcript');
  elements.statusLine = byId('status');
  elements.failure = byId('failure');
  elements.calmSwitch = byId('calm');
  for (const name of ['continue', 'break', 'again', 'fullscreen', 'screenshot']) {
    elements.buttons[name] = byId(name);
  }
}

// The screen takes the focus, without the page scrolling to it.
export function focusScreen() {
  elements.canvas.focus({ preventScroll: true });
}
