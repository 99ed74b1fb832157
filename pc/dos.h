#pragma once
// The C runtime as the program knew it under DOS: formatted output to the
// console, the key wait without echo and the look for a waiting key, the
// clock in whole seconds and rand; and the numbers of the two video modes,
// which the program asks the BIOS for and the machine shows its screen in.
// This is the program's only way to its runtime; it all runs on the machine.

#include <atomic>
#include <cstdint>

namespace pc {

// The video modes, as int 10h function 00h takes them in AL.
inline constexpr std::uint8_t MODE_TEXT = 0x03;  // 80 x 25 colour text
inline constexpr std::uint8_t MODE_13H = 0x13;   // 320 x 200, 256 colours

// printf to the console, written out to the screen before it returns.
int Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// DOS function 08h: waits until a key is there and returns its code, without
// echo. An extended key gives 0 and then its scan code. A break ends the program.
int ReadKey();

// DOS function 0Bh: FFh when a key is waiting, 00h when none is, leaving the
// key for the next ReadKey. An input that has ended has none waiting (the
// pauses after it still pass). A break ends the program here too, a Ctrl+C
// next in the buffer included.
int KeyWaiting();

class Clock;

// What the inline calls below share with the machine the program runs on.
// The demo makes eight of them a polygon, so each costs a load or two here
// instead of a call into the machine.
namespace internal {

struct RuntimeLink {
  // Not zero while the machine has something to serve at the program's next
  // call into it: a break that ends the program, or a snapshot to take.
  std::atomic<unsigned> requests{0};
  // rand's generator. The machine sets it to 1 at every power-on.
  std::uint32_t rand_state = 1;
  // The clock the machine keeps time with: the host's, unless it was given another.
  Clock* clock = nullptr;
};
extern RuntimeLink runtime_link;

// The machine serves its requests (a break ends the program here).
void ServeRequests();
// The calendar seconds of `runtime_link.clock`.
std::uint32_t CalendarSeconds();

}  // namespace internal

// time(NULL): the calendar clock in whole seconds.
inline std::uint32_t Time() {
  if (internal::runtime_link.requests.load(std::memory_order_relaxed) != 0) [[unlikely]]
    internal::ServeRequests();
  return internal::CalendarSeconds();
}

// rand(): 0..32767 from the runtime's generator, never seeded by the program:
// state = state * 214013 + 2531011, returning bits 16..30, starting from 1.
inline int Rand() {
  std::uint32_t& state = internal::runtime_link.rand_state;
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace pc
