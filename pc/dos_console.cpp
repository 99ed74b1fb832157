#include "pc/dos_console.h"

namespace pc {

void DosConsole::PushKey(std::uint8_t code) {
  {
    std::lock_guard lock(mutex_);
    keys_.push_back(code);
  }
  changed_.notify_all();
}

void DosConsole::EndInput() {
  {
    std::lock_guard lock(mutex_);
    input_ended_ = true;
  }
  changed_.notify_all();
}

void DosConsole::Wake() {
  // Whoever calls this has changed what `interrupted` reads, outside the lock.
  // Taking the lock once orders that change before a waiter's next look at
  // it, so the notification cannot fall between its look and its sleep.
  { std::lock_guard lock(mutex_); }
  changed_.notify_all();
}

int DosConsole::NextKey(Clock& clock, const std::function<bool()>& interrupted) {
  std::unique_lock lock(mutex_);
  clock.Wait(changed_, lock, [&] { return !keys_.empty() || input_ended_ || interrupted(); });
  if (interrupted()) return INTERRUPTED;
  if (keys_.empty()) return ENDED_INPUT_KEY;
  const int code = keys_.front();
  keys_.pop_front();
  return code;
}

void DosConsole::Reset() {
  std::lock_guard lock(mutex_);
  keys_.clear();
  input_ended_ = false;
}

}  // namespace pc
