#pragma once
// The DOS console's keyboard: the type-ahead buffer that the host's threads
// fill, in the order keys were typed, the wait of function 08h, which takes
// the next key or learns that no more will come, and the look of function
// 0Bh, which asks whether a key is there without taking it. After the end
// of input every wait returns Enter, so a program reading from a closed
// input runs through its pauses instead of waiting for ever.
//
// The buffer holds TYPE_AHEAD_KEYS keys, as the PC BIOS's does, and an
// extended key takes one place in it, as there: DOS hands out its 0 and
// keeps the scan code for the next read. A push never blocks, so a host
// with a single thread can push from its own loop; a full buffer refuses
// the key. What the pusher does then is its own choice: a keyboard drops
// the key, as the BIOS did; a file or a pipe keeps it and waits to be told
// that there is room again.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

#include "pc/clock.h"

namespace pc {

// The control code Ctrl+C types. Read at a key wait (or seen next by
// function 0Bh) it is a break, as under DOS.
inline constexpr std::uint8_t CTRL_C = 3;

class DosConsole {
 public:
  // The BIOS's buffer: 16 places, one always free to tell full from empty.
  // Enough for every pause of a run typed ahead.
  static constexpr int TYPE_AHEAD_KEYS = 15;
  static constexpr int ENDED_INPUT_KEY = 13;  // Enter, so every later pause passes
  static constexpr int INTERRUPTED = -1;
  static constexpr int NO_KEY = -1;

  // From any thread, never blocking. One key's codes: a single code, or 0
  // and a scan code (an extended key). False, and nothing queued, when the
  // buffer is full.
  bool PushKey(std::span<const std::uint8_t> codes);
  bool PushKey(std::uint8_t code) { return PushKey(std::span(&code, 1)); }
  // `call` is called each time a key is taken after a push was refused, so
  // that a pusher that kept the refused key knows to push it again. It is
  // called with the buffer's lock held, on the thread that takes keys: it
  // must be quick and must not call back into the console. nullptr: none.
  void OnRoom(std::function<void()> call);
  void EndInput();
  // Makes a wait look at its `interrupted` condition again.
  void Wake();

  // On the program's thread: waits through `clock` until a key is there,
  // input has ended or `interrupted()` holds, and returns INTERRUPTED if it
  // holds, else the next key's code, else ENDED_INPUT_KEY.
  int NextKey(Clock& clock, const std::function<bool()>& interrupted);
  // On the program's thread: the code NextKey would give now, leaving it
  // where it is, or NO_KEY when none is there (the end of input included:
  // a closed input has no key waiting).
  int PeekKey();

  // Power on: the buffer empty, input open. The OnRoom call stays.
  void Reset();

 private:
  struct Entry {
    std::uint8_t code;
    std::uint8_t scan;
    bool extended;  // 0 then `scan`; else `code` alone
  };

  int TakeCode();  // the next code, with the lock held and a key there

  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<Entry, TYPE_AHEAD_KEYS> buffer_{};
  int head_ = 0;               // the oldest key's place
  int count_ = 0;              // keys in the buffer
  int pending_scan_ = NO_KEY;  // an extended key's scan code, its 0 already read
  bool refused_ = false;       // a push was refused since a key was last taken
  bool input_ended_ = false;
  std::function<void()> on_room_;
};

}  // namespace pc
