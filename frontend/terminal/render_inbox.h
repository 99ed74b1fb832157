#pragma once
// What the other threads hand the terminal's render thread, under one lock
// and with one wake-up: the stop, and the latest notice with the time it
// stays on the terminal's last line.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace frontend {

class RenderInbox {
 public:
  // The render thread is to end; from any thread.
  void Stop();
  bool Stopping();
  // `line` is the notice from now on, for a few seconds; from any thread.
  void Post(const std::string& line);
  // The notice to show now, empty when there is none or its time is up.
  std::string TakeNotice();
  // Sleeps until `deadline`, a new notice or the stop; true on the stop.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  // The latest notice, to show until `notice_until_`; under mutex_.
  std::string notice_;
  std::chrono::steady_clock::time_point notice_until_;
  bool notice_changed_ = false;
};

}  // namespace frontend
