// The mouse and its driver: int 33h as the program calls it (pc/dos.h), the
// pointer and the buttons fed from the host's side, and the cursor that the
// snapshot carries for the front ends to draw.

#include "pc/mouse.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>

#include "pc/dos.h"
#include "pc/machine.h"
#include "testutil/machine_scope.h"

namespace {

using pc::MouseRegisters;

std::int16_t Signed(std::uint16_t reg) { return static_cast<std::int16_t>(reg); }
std::uint16_t Reg(int value) { return static_cast<std::uint16_t>(value); }

MouseRegisters Call(std::uint16_t ax, int bx = 0, int cx = 0, int dx = 0) {
  return pc::MouseInterrupt({ax, Reg(bx), Reg(cx), Reg(dx)});
}

// Where the driver has its cursor, by service 0003h.
struct Place {
  int x, y;
  bool operator==(const Place&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Place& p) { return os << "(" << p.x << ", " << p.y << ")"; }
Place Where() {
  const MouseRegisters r = Call(pc::MOUSE_STATE);
  return {Signed(r.cx), Signed(r.dx)};
}

class MouseTest : public ::testing::Test {
 protected:
  MouseTest() {
    m.PlugMouse(true);
    Call(pc::MOUSE_RESET);
  }
  pc::ScreenState Screen() const { return scope.Screen(); }

  testutil::MachineScope scope;
  pc::Machine& m = scope.machine;
};

// With no mouse plugged in there is no driver: every call comes back as it
// went, so reset answers 0000h, and the cursor is never shown.
TEST(MouseAbsentTest, EveryCallComesBackAsItWent) {
  testutil::MachineScope scope;
  for (std::uint16_t ax = 0; ax <= 8; ++ax) {
    const MouseRegisters in{ax, 0x1234, 0x5678, 0x9ABC};
    const MouseRegisters out = pc::MouseInterrupt(in);
    EXPECT_EQ(out.ax, in.ax) << "service " << ax;
    EXPECT_EQ(out.bx, in.bx) << "service " << ax;
    EXPECT_EQ(out.cx, in.cx) << "service " << ax;
    EXPECT_EQ(out.dx, in.dx) << "service " << ax;
  }
  scope.machine.MoveMouse(0.1, 0.1);
  scope.machine.MouseButtons(pc::MOUSE_LEFT);
  EXPECT_FALSE(scope.Screen().mouse.shown);
  // Plugged in later, the mouse is found, and nothing fed before it counts.
  scope.machine.PlugMouse(true);
  const MouseRegisters reset = Call(pc::MOUSE_RESET);
  EXPECT_EQ(reset.ax, pc::MOUSE_PRESENT);
  EXPECT_EQ(reset.bx, 2);
}

// Reset puts the driver back however the program left it: the cursor hidden
// in the middle, the range the whole screen, the counts gone. Power on does
// the same and keeps the mouse plugged in.
TEST_F(MouseTest, ResetAndPowerOnPutTheDriverBack) {
  for (bool power_on : {false, true}) {
    Call(pc::MOUSE_SHOW);
    Call(pc::MOUSE_RANGE_ACROSS, 0, -1000, 1000);
    Call(pc::MOUSE_RANGE_DOWN, 0, 50, 60);
    Call(pc::MOUSE_MOVE_TO, 0, -900, 55);
    m.MouseButtons(pc::MOUSE_LEFT);
    m.MouseButtons(0);
    ASSERT_EQ(Where(), (Place{-900, 55}));
    ASSERT_TRUE(Screen().mouse.shown);
    if (power_on) {
      m.Reset();
    } else {
      const MouseRegisters r = Call(pc::MOUSE_RESET);
      EXPECT_EQ(r.ax, pc::MOUSE_PRESENT);
      EXPECT_EQ(r.bx, 2);
    }
    EXPECT_EQ(Where(), (Place{320, 100})) << power_on;
    EXPECT_FALSE(Screen().mouse.shown) << power_on;
    EXPECT_EQ(Call(pc::MOUSE_PRESSES, 0).bx, 0) << power_on;
    EXPECT_EQ(Call(pc::MOUSE_RELEASES, 0).bx, 0) << power_on;
    Call(pc::MOUSE_MOVE_TO, 0, 5000, 5000);
    EXPECT_EQ(Where(), (Place{639, 199})) << "the range is the screen again";
  }
}

// Hides nest: the cursor shows after as many shows as hides, and a show
// too many is not saved up for a later hide.
TEST_F(MouseTest, HidesNestAndShowsDoNotSaveUp) {
  struct Step {
    std::uint16_t service;
    bool shown;
  };
  const Step steps[] = {
      {pc::MOUSE_SHOW, true},  {pc::MOUSE_SHOW, true}, {pc::MOUSE_HIDE, false}, {pc::MOUSE_HIDE, false},
      {pc::MOUSE_SHOW, false}, {pc::MOUSE_SHOW, true}, {pc::MOUSE_HIDE, false}, {pc::MOUSE_SHOW, true},
  };
  int i = 0;
  for (const Step& step : steps) {
    Call(step.service);
    EXPECT_EQ(Screen().mouse.shown, step.shown) << "after step " << i++;
  }
}

// The pointer over the picture, as fractions of it, in the driver's 640 x 200:
// the middle of pixel p of mode 13h lands on p * 2 + 1, whose half is p again,
// and a pointer past an edge stops at the range, unless the range is wider.
TEST_F(MouseTest, ThePointerLandsInTheDriversCoordinatesWithinItsRange) {
  struct Case {
    const char* name;
    double across, down;
    Place screen_range;  // in the default range, the screen
    Place wide_range;    // in the widest range there is
  };
  const Case cases[] = {
      {"top left", 0, 0, {0, 0}, {0, 0}},
      {"middle", 0.5, 0.5, {320, 100}, {320, 100}},
      {"pixel (100, 50)", 100.5 / 320, 50.5 / 200, {201, 50}, {201, 50}},
      {"bottom right edge", 1, 1, {639, 199}, {640, 200}},
      {"left of the picture", -0.25, 0.5, {0, 100}, {-160, 100}},
      {"below it", 0.5, 1.5, {320, 199}, {320, 300}},
      {"far beyond", -1000, 1000, {0, 199}, {-32768, 32767}},
  };
  for (const Case& c : cases) {
    Call(pc::MOUSE_RESET);
    m.MoveMouse(c.across, c.down);
    EXPECT_EQ(Where(), c.screen_range) << c.name;
    Call(pc::MOUSE_RANGE_ACROSS, 0, -32768, 32767);
    Call(pc::MOUSE_RANGE_DOWN, 0, -32768, 32767);
    m.MoveMouse(c.across, c.down);
    EXPECT_EQ(Where(), c.wide_range) << c.name << ", wide range";
  }
}

// Setting the cursor keeps it in the range; a range given the wrong way
// round is taken the right way, and a new range takes the cursor into it.
TEST_F(MouseTest, TheRangeHoldsTheCursor) {
  Call(pc::MOUSE_MOVE_TO, 0, 700, -5);
  EXPECT_EQ(Where(), (Place{639, 0}));
  Call(pc::MOUSE_RANGE_ACROSS, 0, 300, 100);
  EXPECT_EQ(Where(), (Place{300, 0})) << "into the new range";
  Call(pc::MOUSE_MOVE_TO, 0, 50, 20);
  EXPECT_EQ(Where(), (Place{100, 20}));
  Call(pc::MOUSE_RANGE_DOWN, 0, 40, 30);
  EXPECT_EQ(Where(), (Place{100, 30}));
  m.MoveMouse(0.9, 0.9);
  EXPECT_EQ(Where(), (Place{300, 40}));
}

// A click between two looks of the program is counted, each button on its
// own, with where the cursor was: a drag presses at one place and releases
// at another. A look takes the count, and the buttons held come with it.
TEST_F(MouseTest, PressesAndReleasesAreCountedBetweenLooks) {
  m.MoveMouse(10.0 / 640, 20.0 / 200);
  m.MouseButtons(pc::MOUSE_LEFT);
  EXPECT_EQ(Call(pc::MOUSE_STATE).bx, pc::MOUSE_LEFT);
  m.MoveMouse(30.0 / 640, 40.0 / 200);
  m.MouseButtons(pc::MOUSE_LEFT | pc::MOUSE_RIGHT);
  m.MouseButtons(pc::MOUSE_RIGHT);

  MouseRegisters left = Call(pc::MOUSE_PRESSES, 0);
  EXPECT_EQ(left.ax, pc::MOUSE_RIGHT) << "the buttons held now";
  EXPECT_EQ(left.bx, 1);
  EXPECT_EQ((Place{Signed(left.cx), Signed(left.dx)}), (Place{10, 20}));
  left = Call(pc::MOUSE_RELEASES, 0);
  EXPECT_EQ(left.bx, 1);
  EXPECT_EQ((Place{Signed(left.cx), Signed(left.dx)}), (Place{30, 40}));
  EXPECT_EQ(Call(pc::MOUSE_PRESSES, 0).bx, 0) << "the look took the count";

  const MouseRegisters right = Call(pc::MOUSE_PRESSES, 1);
  EXPECT_EQ(right.bx, 1);
  EXPECT_EQ((Place{Signed(right.cx), Signed(right.dx)}), (Place{30, 40}));
  EXPECT_EQ(Call(pc::MOUSE_RELEASES, 1).bx, 0) << "still held";

  // Two clicks before a look: two, at the latest.
  m.MouseButtons(0);
  Call(pc::MOUSE_RELEASES, 1);
  for (double across : {0.25, 0.75}) {
    m.MoveMouse(across, 0.5);
    m.MouseButtons(pc::MOUSE_LEFT);
    m.MouseButtons(0);
  }
  const MouseRegisters twice = Call(pc::MOUSE_RELEASES, 0);
  EXPECT_EQ(twice.bx, 2);
  EXPECT_EQ(Signed(twice.cx), 480);
  EXPECT_EQ(Call(pc::MOUSE_PRESSES, 7).bx, 0) << "a button the mouse has not";
}

// Clicks fed from another thread while the program looks are all counted:
// none is lost however the two threads fall.
TEST_F(MouseTest, ClicksFromAnotherThreadAreNeverLost) {
  constexpr int CLICKS = 2000;
  std::atomic<bool> done{false};
  std::thread host([&] {
    for (int i = 0; i < CLICKS; ++i) {
      m.MoveMouse((i % 320 + 0.5) / 320, 0.5);
      m.MouseButtons(pc::MOUSE_LEFT);
      m.MouseButtons(0);
    }
    done = true;
  });
  int pressed = 0, released = 0;
  do {
    pressed += Call(pc::MOUSE_PRESSES, 0).bx;
    released += Call(pc::MOUSE_RELEASES, 0).bx;
  } while (!done);
  host.join();
  pressed += Call(pc::MOUSE_PRESSES, 0).bx;
  released += Call(pc::MOUSE_RELEASES, 0).bx;
  EXPECT_EQ(pressed, CLICKS);
  EXPECT_EQ(released, CLICKS);
}

// The snapshot carries the cursor, and a cursor shown that has moved is a
// screen to draw again, while a hidden one is not.
TEST_F(MouseTest, TheSnapshotCarriesTheCursor) {
  m.VideoInterrupt(pc::MODE_13H);
  m.MoveMouse(0.25, 0.75);
  const pc::ScreenState hidden = Screen();
  EXPECT_FALSE(hidden.mouse.shown);
  m.MoveMouse(0.5, 0.5);
  EXPECT_TRUE(pc::SameScreen(hidden, Screen())) << "a hidden cursor shows nothing";

  Call(pc::MOUSE_SHOW);
  const pc::ScreenState shown = Screen();
  EXPECT_TRUE(shown.mouse.shown);
  EXPECT_EQ(shown.mouse.x, 320);
  EXPECT_EQ(shown.mouse.y, 100);
  EXPECT_FALSE(pc::SameScreen(hidden, shown));
  m.MoveMouse(0.75, 0.5);
  const pc::ScreenState moved = Screen();
  EXPECT_EQ(moved.mouse.x, 480);
  EXPECT_FALSE(pc::SameScreen(shown, moved));
  EXPECT_EQ(moved.frame, shown.frame) << "nothing of the cursor is in the frame";
}

}  // namespace
