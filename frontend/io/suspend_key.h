#pragma once
// The terminal's suspend character (Ctrl+Z as a rule) in raw mode, where the
// terminal no longer turns it into a signal: the key reader stops the
// process as the terminal would in cooked mode, by sending it SIGTSTP, which
// the host's signal thread takes.

#include <cstdint>

#include "frontend/io/keys.h"

namespace frontend {

class SuspendKey {
 public:
  // From now on `code` suspends; until then no key does.
  void Set(std::uint8_t code) { code_ = code; }
  // Whether `input` is the suspend character; if so the process is sent
  // SIGTSTP, and the key goes no further.
  bool Take(const KeyInput& input) const;

 private:
  int code_ = -1;  // none
};

}  // namespace frontend
