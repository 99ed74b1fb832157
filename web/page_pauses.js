// The program's pauses. The program runs on the page's one thread and
// hands it over at its key waits and about once a frame (VgapolyPage.pause);
// each time, the page takes its events and draws, and gives the thread back
// when the pause is over.
//
// One pause at a time: the program waits in it and goes on when it is
// resolved, by its timer, by a message for a pause of no time (a timer
// would be held back to 4 ms when timers chain), or by a key.

const channel = new MessageChannel();
let pauseNumber = 0;
let pauseEnd = null;
let pauseTimer = 0;

export function pause(ms) {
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

export function wake() {
  if (!pauseEnd) return;
  clearTimeout(pauseTimer);
  const end = pauseEnd;
  pauseEnd = null;
  end();
}

channel.port1.onmessage = event => {
  if (event.data === pauseNumber) wake();
};
