#pragma once
// The render thread's snapshots, the one place where the terminal takes the
// machine's screen while the program runs: at each frame it asks for one,
// waits a little for it, and keeps the newest screen that looks other than
// the one before.

#include <cstdint>
#include <utility>

#include "pc/machine.h"
#include "pc/screen_state.h"

namespace frontend {

class SnapshotFeed {
 public:
  // Asks for a snapshot and waits up to `wait_ms` for it. True when the
  // newest one looks other than the screen kept, which it becomes.
  bool Next(pc::Machine& machine, int wait_ms) {
    machine.RequestSnapshot();
    machine.WaitSnapshot(serial_, wait_ms);
    if (!machine.LatestSnapshot(latest_, &serial_) || (have_screen_ && pc::SameScreen(*latest_, *screen_)))
      return false;
    screen_ = std::move(latest_);
    have_screen_ = true;
    return true;
  }
  // The screen kept, or null before the first snapshot.
  const pc::ScreenState* screen() const { return have_screen_ ? &*screen_ : nullptr; }

 private:
  pc::SnapshotHandle latest_;
  pc::SnapshotHandle screen_;  // held while it is the one shown
  bool have_screen_ = false;
  std::uint64_t serial_ = 0;
};

}  // namespace frontend
