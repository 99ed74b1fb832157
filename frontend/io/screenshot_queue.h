#pragma once
// F12 for a front end whose key thread must stay free: a break typed behind
// a row of F12s (a key held down) is served at once, not after the files.
// Each press is counted, and a thread of its own saves the screen the
// machine shows, once for each, in turn (screenshot.h).

#include <condition_variable>
#include <mutex>
#include <thread>

#include "pc/machine.h"

namespace frontend {

class ScreenshotQueue {
 public:
  ScreenshotQueue() = default;
  ScreenshotQueue(const ScreenshotQueue&) = delete;
  ScreenshotQueue& operator=(const ScreenshotQueue&) = delete;
  ~ScreenshotQueue() { Stop(); }

  void Press(pc::Machine& machine);
  // Finishes the screenshot being saved and drops the presses not served
  // yet: the program has ended. Safe to call twice.
  void Stop();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  pc::Machine* machine_ = nullptr;
  int pending_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace frontend
