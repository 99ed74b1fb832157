#pragma once
// The window's final screen: when the program has run to its end with
// someone at the keyboard, the screen it ended on stays up, as a monitor
// kept DOS's, until a key in the window or the close button. The program's
// thread hands the screen over and waits here; the window's thread takes it
// and lets the wait go at a key.

#include <condition_variable>
#include <mutex>

#include "pc/machine.h"
#include "pc/screen_state.h"

namespace frontend {

class FinalScreenHold {
 public:
  // On the program's thread: hands `screen` to the window and waits until a
  // key lets it go, or a break is pending in `machine` (a signal, the
  // terminal gone). `machine` may be null, before the run has started.
  void Hold(const pc::ScreenState& screen, pc::Machine* machine);
  // On the window's thread: the screen handed over, into `into`, once; false
  // while there is none.
  bool Take(pc::SnapshotHandle& into);
  // On the window's thread: a key at the final screen lets the wait go.
  void Dismiss();

 private:
  // The final screen, from the program's thread, and the key that lets it go.
  std::mutex mutex_;
  std::condition_variable dismissed_changed_;
  pc::SnapshotHandle screen_;
  bool pending_ = false;
  bool dismissed_ = false;
};

}  // namespace frontend
