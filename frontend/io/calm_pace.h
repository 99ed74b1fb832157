#pragma once
// Calm drawing (--calm): a moving picture, a pass's mode 13h, is shown at
// most about twice a second instead of at every frame, for viewers whom
// rapid flashing troubles. Only what is shown thins out; the machine runs
// and counts the same. Text screens, and the first picture of a new mode,
// are shown at once.

#include <chrono>
#include <cstdint>

#include "pc/screen_state.h"

namespace frontend {

class CalmPace {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds INTERVAL{500};

  explicit CalmPace(bool calm) : calm_(calm) {}

  // Whether a screen in `mode` may be shown at `now`.
  bool Due(std::uint8_t mode, Clock::time_point now) const {
    return !calm_ || mode != pc::MODE_13H || !shown_ || mode != shown_mode_ || now - shown_at_ >= INTERVAL;
  }

  // A screen in `mode` was shown at `now`.
  void Shown(std::uint8_t mode, Clock::time_point now) {
    shown_ = true;
    shown_mode_ = mode;
    shown_at_ = now;
  }

 private:
  bool calm_;
  bool shown_ = false;
  std::uint8_t shown_mode_ = 0;
  Clock::time_point shown_at_;
};

}  // namespace frontend
