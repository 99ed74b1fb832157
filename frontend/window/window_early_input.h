#pragma once
// What is typed in the window before the program is there to take it. The
// window opens before the program starts, and a person may type as soon as
// it shows: the keys wait here, in order, and so does a break (Ctrl+Pause or
// the close button), until the program is there and they are handed over.

#include <optional>
#include <vector>

#include "frontend/io/keys.h"
#include "pc/machine.h"

namespace frontend {

class EarlyInput {
 public:
  // Held while there is room for it in the type-ahead buffer; lost after
  // that, as it would have been there.
  void Key(const KeyInput& input);
  // A break with its status (exit_status.h); as with the machine, the first counts.
  void Break(int status);
  // Types the held keys into the machine in order, then breaks it if a break was held.
  void HandOver(pc::Machine& machine);

 private:
  std::vector<KeyInput> keys_;
  std::optional<int> break_status_;  // a break's status (closing the window's is 0)
};

}  // namespace frontend
