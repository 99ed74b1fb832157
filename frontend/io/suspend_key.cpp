/*
 * Matches non-key input against the suspend character and sends the process SIGTSTP.
 */
#include "frontend/io/suspend_key.h"

#include <signal.h>
#include <unistd.h>

namespace frontend {

bool SuspendKey::Take(const KeyInput& input) const {
  if (input.is_key || input.code != code_) return false;
  kill(getpid(), SIGTSTP);
  return true;
}

}  // namespace frontend
