#include "frontend/io/keys.h"

namespace frontend {

void PressKey(pc::Machine& machine, Key key) {
  machine.PushKey(DosCodes(key));  // dropped when the type-ahead buffer is full
}

}  // namespace frontend
