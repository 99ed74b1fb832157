#include "pc/snapshot_slot.h"

namespace pc {

bool SnapshotSlot::Latest(ScreenState& out, std::uint64_t* serial) {
  std::lock_guard lock(mutex_);
  if (serial_ <= *serial) return false;
  out = state_;
  *serial = serial_;
  return true;
}

bool SnapshotSlot::Wait(std::uint64_t serial, int timeout_ms) {
  std::unique_lock lock(mutex_);
  return published_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return serial_ > serial; });
}

void SnapshotSlot::Reset() {
  std::lock_guard lock(mutex_);
  state_ = ScreenState{};
  serial_ = 0;
}

}  // namespace pc
