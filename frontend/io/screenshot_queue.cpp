/*
 * Counts screenshot presses and serves them one at a time on a worker thread, which the first
 * press starts. Press and Stop change the shared state under mutex_ and signal changed_, on which
 * Run sleeps.
 */
#include "frontend/io/screenshot_queue.h"

#include "frontend/io/screenshot.h"
#include "pc/screen_state.h"

namespace frontend {

void ScreenshotQueue::Press(pc::Machine& machine) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  machine_ = &machine;
  ++pending_;
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  changed_.notify_one();
}

void ScreenshotQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_ = 0;
  }
  changed_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void ScreenshotQueue::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || pending_ > 0; });
    if (stopping_) return;
    --pending_;
    pc::Machine& machine = *machine_;
    // Released while saving, so Press need not wait for the encoding or the file.
    lock.unlock();
    pc::SnapshotHandle screen;
    if (FreshScreen(machine, screen, SCREENSHOT_WAIT_MS)) SaveScreenshot(*screen);
    lock.lock();
  }
}

}  // namespace frontend
