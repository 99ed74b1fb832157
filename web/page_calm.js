// Calm: a moving picture drawn about twice a second instead of every frame,
// for anyone whom rapid flashing troubles. The program runs and counts the
// same either way.
//
// Where the program flashes (the page's body says so, data-asks), nothing
// flashes before the reader has chosen it: until they answer the question
// the page puts in the monitor, Calm or Full speed, Calm is on. The answer
// is remembered, and the switch under the screen changes it at any time. A
// reader whose system asks for reduced motion gets Calm and no question;
// a choice made on the page goes before both.

import { elements, focusScreen } from './page_elements.js';

// Calm: a moving picture is drawn at most this often.
const CALM_INTERVAL_MS = 500;
const CALM_SETTING = 'vgapoly-calm';

function remembered() {
  try {
    return window.localStorage.getItem(CALM_SETTING);
  } catch {
    return null;
  }
}

function remember(calm) {
  try {
    window.localStorage.setItem(CALM_SETTING, calm ? '1' : '0');
  } catch {
    // a page without storage forgets the choice on reload
  }
}

// The reader's choice, remembered; the question goes, and the keys go back
// to the screen.
function choose(calm) {
  elements.calmSwitch.checked = calm;
  remember(calm);
  elements.ask.hidden = true;
  focusScreen();
}

let reducedMotion = null;
let asks = false;

// Whether the question is still to be answered.
function unanswered() {
  return asks && remembered() === null && !reducedMotion.matches;
}

// Sets the switch: the choice made on the page, else reduced motion's
// calm, else calm where the page is to ask.
export function startCalm() {
  const { calmSwitch, ask, buttons } = elements;
  reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  asks = document.body.dataset.asks === 'yes';
  const chosen = remembered();
  calmSwitch.checked = chosen !== null ? chosen === '1' : asks || reducedMotion.matches;
  reducedMotion.addEventListener('change', () => {
    if (remembered() !== null) return;
    if (reducedMotion.matches) {
      calmSwitch.checked = true;
      ask.hidden = true;
    } else if (!asks) {
      calmSwitch.checked = false;
    }
  });
  calmSwitch.addEventListener('change', () => choose(calmSwitch.checked));
  buttons['ask-calm'].addEventListener('click', () => choose(true));
  buttons['ask-full'].addEventListener('click', () => choose(false));
  // A tap on the question, beside its answers, is no key of the program's.
  ask.addEventListener('click', event => event.stopPropagation());
}

// Once the program is there, before it can show anything that moves: the
// question, when it is still to be answered, with the focus on Calm.
export function askBeforeThePasses() {
  if (!unanswered()) return;
  elements.ask.hidden = false;
  elements.buttons['ask-calm'].focus({ preventScroll: true });
}

// How long a moving picture (mode 13h) stays before the next is drawn:
// nothing is drawn in a hidden tab, and calm draws about twice a second.
export function paintInterval(moving) {
  if (document.hidden) return -1;
  return moving && elements.calmSwitch.checked ? CALM_INTERVAL_MS : 0;
}
