#pragma once
// What the program's thread and the window's thread share. Each member is
// safe to touch from either: an atomic, or guarded by a mutex of its own.

#include <atomic>

#include "frontend/window/window_final.h"
#include "frontend/window/window_title.h"
#include "pc/machine.h"

namespace frontend {

struct WindowShared {
  std::atomic<pc::Machine*> machine{nullptr};  // once the run has started
  std::atomic<bool> stopping{false};           // the window's thread looks at it at least once a frame
  std::atomic<bool> closed{false};             // the user closed the window
  std::atomic<bool> lost{false};               // the display server has gone away
  NoticeBox notices;                           // for the title bar, from whichever thread made them
  FinalScreenHold final_screen;                // from the program's thread, until a key lets it go
};

}  // namespace frontend
