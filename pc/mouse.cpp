#include "pc/mouse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace pc {

namespace {

// A driver coordinate: any number, kept to the 16 bits the registers carry.
std::int16_t Coordinate(double value) {
  constexpr double LOWEST = std::numeric_limits<std::int16_t>::min();
  constexpr double HIGHEST = std::numeric_limits<std::int16_t>::max();
  if (!(value >= LOWEST)) return std::numeric_limits<std::int16_t>::min();  // NaN too
  return static_cast<std::int16_t>(std::min(std::floor(value), HIGHEST));
}

std::int16_t Signed(std::uint16_t reg) { return static_cast<std::int16_t>(reg); }
std::uint16_t Register(std::int16_t value) { return static_cast<std::uint16_t>(value); }

}  // namespace

void Mouse::Plug(bool plugged) {
  std::lock_guard lock(mutex_);
  plugged_ = plugged;
}

void Mouse::Move(double across, double down) {
  std::lock_guard lock(mutex_);
  x_ = Coordinate(across * MOUSE_WIDTH);
  y_ = Coordinate(down * MOUSE_HEIGHT);
  Clamp();
}

void Mouse::Hold(unsigned buttons) {
  std::lock_guard lock(mutex_);
  for (int button = 0; button < MOUSE_BUTTONS; ++button) {
    const unsigned bit = 1u << button;
    if ((buttons & bit) == (held_ & bit)) continue;
    Count& count = (buttons & bit) ? presses_[button] : releases_[button];
    if (count.times < 0xFFFF) ++count.times;
    count.x = x_;
    count.y = y_;
  }
  held_ = buttons & (MOUSE_LEFT | MOUSE_RIGHT);
}

MouseRegisters Mouse::Interrupt(MouseRegisters in) {
  std::lock_guard lock(mutex_);
  // With no mouse there is no driver: the call comes back as it went.
  if (!plugged_) return in;
  MouseRegisters out = in;
  switch (in.ax) {
    case MOUSE_RESET:
      ResetDriver();
      out.ax = MOUSE_PRESENT;
      out.bx = MOUSE_BUTTONS;
      break;
    case MOUSE_SHOW:
      if (flag_ < 0) ++flag_;
      break;
    case MOUSE_HIDE:
      if (flag_ > std::numeric_limits<std::int16_t>::min()) --flag_;
      break;
    case MOUSE_STATE:
      out.bx = static_cast<std::uint16_t>(held_);
      out.cx = Register(x_);
      out.dx = Register(y_);
      break;
    case MOUSE_MOVE_TO:
      x_ = Signed(in.cx);
      y_ = Signed(in.dx);
      Clamp();
      break;
    case MOUSE_PRESSES: out = TakeCount(presses_, in.bx); break;
    case MOUSE_RELEASES: out = TakeCount(releases_, in.bx); break;
    case MOUSE_RANGE_ACROSS: SetRange(left_, right_, in.cx, in.dx); break;
    case MOUSE_RANGE_DOWN: SetRange(top_, bottom_, in.cx, in.dx); break;
    default: break;  // a service this driver does not have changes nothing
  }
  return out;
}

MouseRegisters Mouse::TakeCount(Count (&counts)[MOUSE_BUTTONS], std::uint16_t button) {
  MouseRegisters out{static_cast<std::uint16_t>(held_), 0, 0, 0};
  if (button >= MOUSE_BUTTONS) return out;
  const Count count = std::exchange(counts[button], Count{});
  out.bx = count.times;
  out.cx = Register(count.x);
  out.dx = Register(count.y);
  return out;
}

// As the DOS driver has it, a range given the wrong way round is taken the right way.
void Mouse::SetRange(std::int16_t& low, std::int16_t& high, std::uint16_t cx, std::uint16_t dx) {
  low = std::min(Signed(cx), Signed(dx));
  high = std::max(Signed(cx), Signed(dx));
  Clamp();
}

void Mouse::Clamp() {
  x_ = std::clamp(x_, left_, right_);
  y_ = std::clamp(y_, top_, bottom_);
}

MouseCursor Mouse::Cursor() const {
  std::lock_guard lock(mutex_);
  return {flag_ == 0, x_, y_};
}

void Mouse::ResetDriver() {
  flag_ = -1;
  left_ = top_ = 0;
  right_ = MOUSE_WIDTH - 1;
  bottom_ = MOUSE_HEIGHT - 1;
  x_ = MOUSE_WIDTH / 2;
  y_ = MOUSE_HEIGHT / 2;
  for (Count& count : presses_) count = {};
  for (Count& count : releases_) count = {};
}

void Mouse::Reset() {
  std::lock_guard lock(mutex_);
  ResetDriver();
  held_ = 0;
}

}  // namespace pc
