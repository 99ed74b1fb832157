/*
 * Holds early keys and one break; HandOver empties both, so calling it repeatedly delivers each
 * once.
 */
#include "frontend/window/window_early_input.h"

#include "pc/dos_console.h"

namespace frontend {

void EarlyInput::Key(const KeyInput& input) {
  if (keys_.size() < pc::DosConsole::TYPE_AHEAD_KEYS) keys_.push_back(input);
}

void EarlyInput::Break(int status) {
  // The optional is tested, not its value, so a held 0 still counts.
  if (!break_status_) break_status_ = status;
}

void EarlyInput::HandOver(pc::Machine& machine) {
  for (const KeyInput& input : keys_) Type(machine, input);
  keys_.clear();
  if (break_status_) machine.Break(*break_status_);
  break_status_.reset();
}

}  // namespace frontend
