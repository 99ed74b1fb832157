#pragma once
// The machine's clock on a page, where the program hands the page its
// thread. A page has one thread, and the program keeps its shape on it: it
// blocks in its key waits and runs its ten-second loops. Compiled with
// Asyncify, its stack can be put aside and taken up again, so wherever it
// would block or run on, it gives the page a turn instead. All of those
// places are calls into the clock: the wait for a key (until one comes),
// the naps of a retrace poll, and its readings of the time once a frame has
// passed, about 60 times a second.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

#include "pc/clock.h"

namespace frontend {

inline constexpr double PAGE_FRAME_MS = 1000.0 / 60;  // the page's turns, at most one a refresh

class PageClock final : public pc::Clock {
 public:
  // `at_turn` runs at the start of each of the page's turns, before the
  // page has the thread: where the front end draws the picture.
  explicit PageClock(std::function<void()> at_turn) : at_turn_(std::move(at_turn)) {}

  std::uint32_t CalendarSeconds() override;
  double MonotonicSeconds() override;
  void Sleep(double seconds) override;
  void Wait(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
            const std::function<bool()>& ready) override;

 private:
  void TakeTurn(double ms);

  std::function<void()> at_turn_;
  double turn_ms_ = 0;       // the end of the page's last turn, on the monotonic clock
  double turn_date_ms_ = 0;  // the same on the calendar
  double last_poll_ms_ = 0;  // the retrace clock's last reading
};

}  // namespace frontend
