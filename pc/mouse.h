#pragma once
// The mouse on the board and the DOS mouse driver that answers int 33h for
// it. A host feeds it where the pointer is over the picture and which
// buttons are held; the program asks the driver where the cursor is, which
// buttons are down, and what was pressed and released since it last asked,
// so a click between two of its looks is never lost. The driver keeps its
// cursor (shown or hidden, and where) for the host to draw over the picture:
// nothing of it is ever drawn into the frame.
//
// The driver counts in its own coordinates, 640 across and 200 down over
// the picture in both of the program's modes, as the DOS driver does: a
// mode-13h pixel is two across, a text cell eight each way. Until a host
// plugs a mouse in, the driver is not there and int 33h leaves every
// register as it was, so its reset answers 0000h, no mouse.

#include <cstdint>
#include <mutex>

#include "pc/dos.h"
#include "pc/screen_state.h"

namespace pc {

// The driver's services, by AX, as pc/dos.h lists them.
inline constexpr std::uint16_t MOUSE_RESET = 0x0000;
inline constexpr std::uint16_t MOUSE_SHOW = 0x0001;
inline constexpr std::uint16_t MOUSE_HIDE = 0x0002;
inline constexpr std::uint16_t MOUSE_STATE = 0x0003;
inline constexpr std::uint16_t MOUSE_MOVE_TO = 0x0004;
inline constexpr std::uint16_t MOUSE_PRESSES = 0x0005;
inline constexpr std::uint16_t MOUSE_RELEASES = 0x0006;
inline constexpr std::uint16_t MOUSE_RANGE_ACROSS = 0x0007;
inline constexpr std::uint16_t MOUSE_RANGE_DOWN = 0x0008;

// What reset answers in AX when a mouse is there, and in BX its buttons.
inline constexpr std::uint16_t MOUSE_PRESENT = 0xFFFF;
inline constexpr int MOUSE_BUTTONS = 2;

class Mouse {
 public:
  // ---- The host's side, from any thread ----

  // A mouse plugged in (or out). Wiring, like the host: power on keeps it.
  void Plug(bool plugged);
  // The pointer at `across` and `down`, fractions of the picture's width and
  // height (0 at its left or top edge, 1 at its right or bottom edge), beyond
  // 0..1 where the pointer is past an edge; the driver keeps the cursor in
  // its range.
  void Move(double across, double down);
  // The buttons held now, MOUSE_LEFT | MOUSE_RIGHT; a change is a press or a
  // release, counted where the cursor is.
  void Hold(unsigned buttons);

  // ---- The program's side ----

  // One call of int 33h with the registers as the program set them; what
  // the driver leaves in them.
  MouseRegisters Interrupt(MouseRegisters in);

  // The cursor as a front end draws it.
  MouseCursor Cursor() const;

  // Power on: the driver as its reset leaves it, the buttons up.
  void Reset();

 private:
  // One button's presses or releases since the program last asked, and
  // where the cursor was at the latest.
  struct Count {
    std::uint16_t times = 0;
    std::int16_t x = 0, y = 0;
  };

  void ResetDriver();
  void Clamp();
  void SetRange(std::int16_t& low, std::int16_t& high, std::uint16_t cx, std::uint16_t dx);
  MouseRegisters TakeCount(Count (&counts)[MOUSE_BUTTONS], std::uint16_t button);

  mutable std::mutex mutex_;
  bool plugged_ = false;
  unsigned held_ = 0;
  // The driver's cursor flag: the cursor is shown at 0; a hide takes one
  // off, a show adds one up to 0, so hides and shows nest.
  int flag_ = -1;
  std::int16_t x_ = MOUSE_WIDTH / 2, y_ = MOUSE_HEIGHT / 2;
  std::int16_t left_ = 0, right_ = MOUSE_WIDTH - 1, top_ = 0, bottom_ = MOUSE_HEIGHT - 1;
  Count presses_[MOUSE_BUTTONS];
  Count releases_[MOUSE_BUTTONS];
};

}  // namespace pc
