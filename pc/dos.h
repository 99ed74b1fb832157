#pragma once
// The C runtime as the program knew it under DOS: formatted output to the
// console, the key wait without echo and the look for a waiting key, the
// clock in whole seconds and rand, and int 33h, the mouse driver's call; and
// the numbers of the two video modes, which the program asks the BIOS for
// and the machine shows its screen in. This is the program's only way to
// its runtime; it all runs on the machine.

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

// int 33h, the mouse driver, with the registers as given; AX picks the
// service, and what the driver leaves in the registers comes back:
//   0000h  reset: AX FFFFh and the number of buttons in BX, the cursor
//          hidden, in the middle of the screen, its range the whole screen,
//          the counts below cleared; AX 0000h when there is no mouse (then
//          no service changes anything)
//   0001h  shows the cursor; 0002h hides it. Hides nest: the cursor shows
//          again after as many shows as there were hides.
//   0003h  the buttons held in BX (MOUSE_LEFT, MOUSE_RIGHT), the cursor in CX, DX
//   0004h  puts the cursor at CX, DX, kept in its range
//   0005h  button BX (0 left, 1 right): the presses since the last call in
//          BX, where the cursor was at the latest in CX, DX, the buttons held
//          in AX; the count starts again from 0
//   0006h  the same for releases
//   0007h  the range across, CX to DX (the cursor kept in it); 0008h down
// The driver's coordinates are signed 16-bit numbers: 640 across and 200
// down over the screen in both modes, so a mode-13h pixel is two across
// and a text cell eight each way.
struct MouseRegisters {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
MouseRegisters MouseInterrupt(MouseRegisters in);

inline constexpr int MOUSE_WIDTH = 640;
inline constexpr int MOUSE_HEIGHT = 200;
inline constexpr unsigned MOUSE_LEFT = 1;   // bit 0 of the buttons
inline constexpr unsigned MOUSE_RIGHT = 2;  // bit 1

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
