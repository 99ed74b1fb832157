#pragma once
// The DOS console's keyboard: the type-ahead queue that the host's threads
// fill, in the order keys were typed, and the wait of function 08h, which
// takes the next key or learns that no more will come. After the end of
// input every wait returns Enter, so a program reading from a closed input
// runs through its pauses instead of waiting for ever.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "pc/clock.h"

namespace pc {

class DosConsole {
 public:
  static constexpr int ENDED_INPUT_KEY = 13;  // Enter, so every later pause passes
  static constexpr int INTERRUPTED = -1;

  // From any thread.
  void PushKey(std::uint8_t code);
  void EndInput();
  // Makes a wait look at its `interrupted` condition again.
  void Wake();

  // On the program's thread: waits through `clock` until a key is there,
  // input has ended or `interrupted()` holds, and returns INTERRUPTED if it
  // holds, else the next key's code, else ENDED_INPUT_KEY.
  int NextKey(Clock& clock, const std::function<bool()>& interrupted);

  // Power on: the queue empty, input open.
  void Reset();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::uint8_t> keys_;
  bool input_ended_ = false;
};

}  // namespace pc
