#include "pc/dos_console.h"

#include <utility>

namespace pc {

bool DosConsole::PushKey(std::span<const std::uint8_t> codes) {
  if (codes.empty()) return true;
  {
    std::lock_guard lock(mutex_);
    if (count_ == TYPE_AHEAD_KEYS) {
      refused_ = true;
      return false;
    }
    const bool extended = codes.size() == 2;
    buffer_[(head_ + count_) % TYPE_AHEAD_KEYS] = {codes[0], extended ? codes[1] : std::uint8_t{0}, extended};
    ++count_;
  }
  changed_.notify_all();
  return true;
}

void DosConsole::OnRoom(std::function<void()> call) {
  std::lock_guard lock(mutex_);
  on_room_ = std::move(call);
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
  clock.Wait(changed_, lock, [&] { return pending_scan_ != NO_KEY || count_ > 0 || input_ended_ || interrupted(); });
  if (interrupted()) return INTERRUPTED;
  if (pending_scan_ == NO_KEY && count_ == 0) return ENDED_INPUT_KEY;
  return TakeCode();
}

int DosConsole::TakeCode() {
  if (pending_scan_ != NO_KEY) return std::exchange(pending_scan_, NO_KEY);
  const Entry entry = buffer_[head_];
  head_ = (head_ + 1) % TYPE_AHEAD_KEYS;
  --count_;
  // The place is free as soon as the key is read, its scan code kept aside.
  if (entry.extended) pending_scan_ = entry.scan;
  if (refused_) {
    refused_ = false;
    if (on_room_) on_room_();
  }
  return entry.code;
}

int DosConsole::PeekKey() {
  std::lock_guard lock(mutex_);
  if (pending_scan_ != NO_KEY) return pending_scan_;
  return count_ > 0 ? buffer_[head_].code : NO_KEY;
}

void DosConsole::Reset() {
  std::lock_guard lock(mutex_);
  head_ = count_ = 0;
  pending_scan_ = NO_KEY;
  input_ended_ = false;
  if (std::exchange(refused_, false) && on_room_) on_room_();
}

}  // namespace pc
