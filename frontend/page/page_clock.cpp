// The page has two clocks: the calendar (Date.now(), in whole
// milliseconds), and a monotonic clock (performance.now()) that costs five
// times as much to read, some 300 ns in Chromium. time() reads the
// calendar, as it does natively: the demo calls it once a polygon, and on
// the other clock those reads alone would take a sixth of pass 2. The
// retrace, which needs finer steps, is timed on the monotonic clock.

#include "frontend/page/page_clock.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "frontend/page/page_calls.h"

namespace frontend {

namespace {

constexpr double KEY_WAIT_TURN_MS = 250;  // a key wait looks again at least this often
constexpr double CLOCK_STEP_MS = 0.1;     // the coarsest step of a page's clock
constexpr double POLL_STEP_MS = 0.001;    // how far each read of 3DAh moves it on between steps

}  // namespace

// time(): once a frame has passed on the calendar, or it has been set
// back, the page has its turn first.
std::uint32_t PageClock::CalendarSeconds() {
  double now = emscripten_date_now();
  if (!(now >= turn_date_ms_ && now < turn_date_ms_ + PAGE_FRAME_MS)) {
    TakeTurn(0);
    now = turn_date_ms_;
  }
  return static_cast<std::uint32_t>(now / 1000);
}

// The retrace's clock, read at every poll of 3DAh. A page's clock moves in
// steps of up to 0.1 ms (browsers coarsen it unless the page is isolated
// from other origins), wider than the 64 microseconds a retrace lasts, so
// a poll could step right over one. Between steps each read moves it on by
// a microsecond, never past the next step.
double PageClock::MonotonicSeconds() {
  double now = emscripten_get_now();
  if (now >= turn_ms_ + PAGE_FRAME_MS) {
    TakeTurn(0);
    now = turn_ms_;
  }
  last_poll_ms_ = std::max(now, std::min(last_poll_ms_ + POLL_STEP_MS, now + CLOCK_STEP_MS));
  return last_poll_ms_ / 1000;
}

void PageClock::Sleep(double seconds) { TakeTurn(seconds * 1000); }

// A key wait: the page has the thread until a key or a break has come.
// Nothing else here can make the wait ready, and the key handler wakes
// the pause at once, so the turns between are only a second look.
void PageClock::Wait(std::condition_variable&, std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
  while (!ready()) {
    lock.unlock();
    PagePause(KEY_WAIT_TURN_MS);
    lock.lock();
  }
  PageWaiting(false);
}

// The page's turn: the front end's part first (the picture), then the
// thread handed over for `ms`; the turn's end on both clocks.
void PageClock::TakeTurn(double ms) {
  at_turn_();
  PagePause(ms);
  turn_ms_ = emscripten_get_now();
  turn_date_ms_ = emscripten_date_now();
}

}  // namespace frontend
