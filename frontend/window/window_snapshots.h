#pragma once
// The screens the window takes from the machine: one snapshot asked for a
// refresh and picked up after it, the catch-up before a screenshot, the
// final screen, and the one the window shows now. Every snapshot the window
// takes is taken here. Everything here runs on the window's thread.

#include <cstdint>

#include "frontend/io/calm_pace.h"
#include "frontend/window/window_final.h"
#include "pc/machine.h"
#include "pc/screen_state.h"

namespace frontend {

class WindowSnapshots {
 public:
  explicit WindowSnapshots(bool calm) : calm_(calm) {}

  // Asks `machine` (null before the run) for a snapshot at its next call;
  // none once the program has ended and left its final screen.
  void Ask(pc::Machine* machine);
  // Picks up the snapshot asked for, if there is a new one, and shows it
  // when it is due. The screen to draw, if what shows has changed; else null.
  const pc::ScreenState* PickUp(pc::Machine* machine);
  // The screen the program has ended on, once `hold` hands it over, takes
  // the place of the snapshots. The screen to draw, as PickUp.
  const pc::ScreenState* TakeFinal(FinalScreenHold& hold);
  // Before a screenshot: the window may be a refresh behind the machine, so
  // it takes the freshest screen there is. False if it has none; else
  // ShowIncoming shows it.
  bool CatchUp(pc::Machine* machine);
  // Makes the screen taken last the one shown. The screen to draw, as PickUp.
  const pc::ScreenState* ShowIncoming();

  // The screen shown now; null before the first.
  const pc::ScreenState* Shown() const { return have_screen_ ? &*shown_ : nullptr; }
  // The final screen is shown.
  bool Ended() const { return ended_; }

 private:
  CalmPace calm_;
  std::uint64_t serial_ = 0;  // of the latest snapshot picked up
  pc::SnapshotHandle incoming_;
  bool incoming_waiting_ = false;  // incoming_ is newer than what is shown
  pc::SnapshotHandle shown_;
  bool have_screen_ = false;
  bool ended_ = false;
};

}  // namespace frontend
