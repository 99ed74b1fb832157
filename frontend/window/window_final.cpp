#include "frontend/window/window_final.h"

#include <chrono>

namespace frontend {

namespace {

// A break does not wake the wait, so it looks this often (about a frame).
constexpr auto BREAK_LOOK = std::chrono::milliseconds(16);

}  // namespace

void FinalScreenHold::Hold(const pc::ScreenState& screen, pc::Machine* machine) {
  std::unique_lock lock(mutex_);
  screen_ = pc::SnapshotHandle::Of(screen);
  pending_ = true;
  while (!dismissed_ && !(machine && machine->BreakPending())) dismissed_changed_.wait_for(lock, BREAK_LOOK);
}

bool FinalScreenHold::Take(pc::SnapshotHandle& into) {
  std::lock_guard lock(mutex_);
  if (!pending_) return false;
  pending_ = false;
  into = screen_;
  return true;
}

void FinalScreenHold::Dismiss() {
  {
    std::lock_guard lock(mutex_);
    dismissed_ = true;
  }
  dismissed_changed_.notify_all();
}

}  // namespace frontend
