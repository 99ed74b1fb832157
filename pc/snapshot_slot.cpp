#include "pc/snapshot_slot.h"

namespace pc {

// ---- Handles ----

SnapshotHandle::SnapshotHandle(internal::SnapshotBuffer* buffer) : buffer_(buffer) {
  // The one taking a hold already has one, or is the slot under its lock on
  // a buffer it holds itself: the count is above 0 and cannot fall to it meanwhile.
  if (buffer_) buffer_->holds.fetch_add(1, std::memory_order_relaxed);
}

SnapshotHandle::~SnapshotHandle() {
  if (!buffer_) return;
  // Release: every read through this handle comes before the buffer is
  // written again (FreeBuffer's acquire) or deleted.
  if (buffer_->holds.fetch_sub(1, std::memory_order_acq_rel) == 1 && buffer_->alone) delete buffer_;
}

SnapshotHandle SnapshotHandle::Of(const ScreenState& screen) {
  auto* buffer = new internal::SnapshotBuffer;
  buffer->state = screen;
  buffer->alone = true;
  return SnapshotHandle(buffer);
}

// ---- The slot ----

internal::SnapshotBuffer& SnapshotSlot::FreeBuffer() {
  for (const auto& buffer : pool_) {
    // Acquire: pairs with the release of the last handle let go, so its
    // reader is done with the buffer before the program's thread writes it.
    if (buffer->holds.load(std::memory_order_acquire) == 0) return *buffer;
  }
  // Every buffer is held: one more, kept from now on.
  return *pool_.emplace_back(std::make_unique<internal::SnapshotBuffer>());
}

void SnapshotSlot::HandOver(internal::SnapshotBuffer& buffer) {
  {
    SnapshotHandle latest(&buffer);
    std::lock_guard lock(mutex_);
    std::swap(latest_, latest);
    ++serial_;
  }  // the hold on the one before goes here, out of the lock's way
  published_.notify_all();
}

bool SnapshotSlot::Latest(SnapshotHandle& out, std::uint64_t* serial) {
  SnapshotHandle before;  // let go of after the lock
  std::lock_guard lock(mutex_);
  if (serial_ <= *serial) return false;
  before = std::exchange(out, latest_);
  *serial = serial_;
  return true;
}

bool SnapshotSlot::Wait(std::uint64_t serial, int timeout_ms) {
  std::unique_lock lock(mutex_);
  return published_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return serial_ > serial; });
}

void SnapshotSlot::Reset() {
  // The blank screen stands as the latest, unnumbered, so that last() always has one.
  internal::SnapshotBuffer& blank = FreeBuffer();
  blank.state = ScreenState{};
  SnapshotHandle before(&blank);
  std::lock_guard lock(mutex_);
  std::swap(before, latest_);
  serial_ = 0;
}

}  // namespace pc
