// Calm, beside the warning at the top of the page that the picture flashes:
// a moving picture is drawn about twice a second instead of every frame.
// The program runs and counts the same either way.

import { elements } from './page_elements.js';

// Calm: a moving picture is drawn at most this often.
const CALM_INTERVAL_MS = 500;
const CALM_SETTING = 'vgapoly-calm';

// Calm follows the reader's setting for reduced motion, until the reader
// chooses otherwise on the page.
export function startCalm() {
  const { calmSwitch } = elements;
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
}

// How long a moving picture (mode 13h) stays before the next is drawn:
// nothing is drawn in a hidden tab, and calm draws about twice a second.
export function paintInterval(moving) {
  if (document.hidden) return -1;
  return moving && elements.calmSwitch.checked ? CALM_INTERVAL_MS : 0;
}
