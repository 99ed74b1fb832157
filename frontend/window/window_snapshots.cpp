/*
 * A snapshot goes from the machine into incoming_, waits there until calm_ finds it due, and
 * becomes shown_ in ShowIncoming. TakeFinal sets ended_, after which Ask, PickUp and CatchUp leave
 * the machine alone.
 */
#include "frontend/window/window_snapshots.h"

#include "frontend/io/screenshot.h"

namespace frontend {

void WindowSnapshots::Ask(pc::Machine* machine) {
  if (machine && !ended_) machine->RequestSnapshot();
}

const pc::ScreenState* WindowSnapshots::PickUp(pc::Machine* machine) {
  // Calm, a pass's snapshot may wait its turn; a newer one takes its place meanwhile.
  if (machine && !ended_ && machine->LatestSnapshot(incoming_, &serial_)) incoming_waiting_ = true;
  if (incoming_waiting_ && calm_.Due(incoming_->mode, CalmPace::Clock::now())) return ShowIncoming();
  return nullptr;
}

const pc::ScreenState* WindowSnapshots::TakeFinal(FinalScreenHold& hold) {
  if (!hold.Take(incoming_)) return nullptr;
  ended_ = true;
  return ShowIncoming();
}

bool WindowSnapshots::CatchUp(pc::Machine* machine) {
  return machine && !ended_ && FreshScreen(*machine, incoming_, SCREENSHOT_WAIT_MS);
}

const pc::ScreenState* WindowSnapshots::ShowIncoming() {
  incoming_waiting_ = false;
  // An equal screen stops here, before calm_.Shown: it asks for no drawing and does not count as a
  // change of picture.
  if (have_screen_ && pc::SameScreen(*incoming_, *shown_)) return nullptr;
  calm_.Shown(incoming_->mode, CalmPace::Clock::now());
  shown_ = incoming_;
  have_screen_ = true;
  return &*shown_;
}

}  // namespace frontend
