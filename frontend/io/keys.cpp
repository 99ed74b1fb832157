#include "frontend/io/keys.h"

namespace frontend {

void PressKey(pc::Machine& machine, Key key) {
  machine.PushKey(DosCodes(key));  // dropped when the type-ahead buffer is full
}

void Type(pc::Machine& machine, const KeyInput& input) {
  if (input.is_key) {
    PressKey(machine, input.key);
  } else {
    machine.TypeCode(input.code);
  }
}

}  // namespace frontend
