#include "frontend/keys.h"

#include "pc/exit_status.h"

namespace frontend {

void PressKey(pc::Machine& machine, Key key) {
  machine.PushKey(DosCodes(key));  // dropped when the type-ahead buffer is full
}

void TypeCode(pc::Machine& machine, std::uint8_t code) {
  if (code == CTRL_C) {
    machine.Break(pc::EXIT_BREAK);
  } else {
    machine.PushKey(code);  // dropped when the type-ahead buffer is full
  }
}

bool FreshScreen(pc::Machine& machine, pc::ScreenState& out, int timeout_ms) {
  std::uint64_t serial = 0;
  bool have = machine.LatestSnapshot(out, &serial);
  machine.RequestSnapshot();
  if (machine.WaitSnapshot(serial, timeout_ms)) have = machine.LatestSnapshot(out, &serial) || have;
  return have;
}

}  // namespace frontend
