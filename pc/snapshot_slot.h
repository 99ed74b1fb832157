#pragma once
// Where the program's thread leaves copies of the screen for the front ends.
// Each copy is numbered; a front end takes the latest when it is newer than
// the one it has, or waits for one. Only the program's thread publishes.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "pc/screen_state.h"

namespace pc {

class SnapshotSlot {
 public:
  // On the program's thread: `fill(state)` writes the new copy, which then gets the next number.
  template <typename Fill>
  void Publish(Fill fill) {
    {
      std::lock_guard lock(mutex_);
      fill(state_);
      ++serial_;
    }
    published_.notify_all();
  }

  // From any thread: copies the latest into `out` if it is newer than
  // `*serial`, updates `*serial` and returns true; returns false otherwise.
  bool Latest(ScreenState& out, std::uint64_t* serial);
  // From any thread: blocks up to `timeout_ms` for a copy newer than `serial`.
  bool Wait(std::uint64_t serial, int timeout_ms);

  // The copy published last, for the program's thread, which alone writes it.
  const ScreenState& last() const { return state_; }
  // Power on: nothing published.
  void Reset();

 private:
  std::mutex mutex_;
  std::condition_variable published_;
  ScreenState state_;
  std::uint64_t serial_ = 0;
};

}  // namespace pc
