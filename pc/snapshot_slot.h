#pragma once
// Where the program's thread leaves copies of the screen for the front ends.
// Each copy is numbered; a front end takes the latest when it is newer than
// the one it has, or waits for one. Only the program's thread publishes.
//
// A copy crosses once: the program's thread fills a buffer that nobody
// holds and hands it over by swapping a pointer; a front end takes a handle
// on the latest buffer, never a copy, and keeps it for as long as it shows
// it. A buffer goes back to the pool when its last handle lets go, so the
// pool grows only until it has one for each handle held at once, and a
// steady run allocates nothing.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "pc/screen_state.h"

namespace pc {

namespace internal {

// One buffer of the pool, or a screen on its own (SnapshotHandle::Of).
struct SnapshotBuffer {
  ScreenState state;
  // Handles on it. It is written only while this is 0, which no reader can
  // change: a reader takes a handle only from one it already has, or from
  // the slot's own on the latest buffer.
  std::atomic<int> holds{0};
  bool alone = false;  // not the pool's: the last handle deletes it
};

}  // namespace internal

// A hold on one snapshot: what it shows stays as it is while any handle
// holds it, however many are published meanwhile. Copies share the hold.
// An empty handle holds nothing. A handle on the pool's buffers must go
// before the slot does.
class SnapshotHandle {
 public:
  SnapshotHandle() = default;
  SnapshotHandle(const SnapshotHandle& other) : SnapshotHandle(other.buffer_) {}
  SnapshotHandle(SnapshotHandle&& other) noexcept : buffer_(std::exchange(other.buffer_, nullptr)) {}
  SnapshotHandle& operator=(SnapshotHandle other) noexcept {
    std::swap(buffer_, other.buffer_);
    return *this;
  }
  ~SnapshotHandle();

  // A handle on a copy of `screen` of its own, outside any slot (it allocates).
  static SnapshotHandle Of(const ScreenState& screen);

  explicit operator bool() const { return buffer_ != nullptr; }
  const ScreenState& operator*() const { return buffer_->state; }
  const ScreenState* operator->() const { return &buffer_->state; }

 private:
  friend class SnapshotSlot;
  explicit SnapshotHandle(internal::SnapshotBuffer* buffer);  // takes a hold on `buffer`

  internal::SnapshotBuffer* buffer_ = nullptr;
};

class SnapshotSlot {
 public:
  SnapshotSlot() { Reset(); }
  SnapshotSlot(const SnapshotSlot&) = delete;
  SnapshotSlot& operator=(const SnapshotSlot&) = delete;

  // On the program's thread: `fill(state)` writes the new copy into a
  // buffer that no handle holds, with no lock taken, so a front end is
  // never waited on; it then becomes the latest, with the next number.
  template <typename Fill>
  void Publish(Fill fill) {
    internal::SnapshotBuffer& buffer = FreeBuffer();
    fill(buffer.state);
    HandOver(buffer);
  }

  // From any thread: a handle on the latest in `out` if it is newer than
  // `*serial`, updates `*serial` and returns true; returns false otherwise.
  bool Latest(SnapshotHandle& out, std::uint64_t* serial);
  // From any thread: blocks up to `timeout_ms` for a copy newer than `serial`.
  bool Wait(std::uint64_t serial, int timeout_ms);

  // The copy published last (a blank screen before the first), for the
  // program's thread: only it changes which one that is, so it reads it
  // without the lock.
  const ScreenState& last() const { return *latest_; }
  // Power on: nothing published. Handles still held keep what they hold.
  void Reset();

 private:
  internal::SnapshotBuffer& FreeBuffer();
  void HandOver(internal::SnapshotBuffer& buffer);

  // The program's thread alone reaches the pool; readers reach a buffer
  // only through `latest_` or a handle of their own.
  std::vector<std::unique_ptr<internal::SnapshotBuffer>> pool_;
  std::mutex mutex_;  // guards latest_ and serial_ against readers
  std::condition_variable published_;
  SnapshotHandle latest_;  // the slot's own hold on the latest, never empty
  std::uint64_t serial_ = 0;
};

}  // namespace pc
