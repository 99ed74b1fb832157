// Input Status 1 on its own: the retrace bit on the modelled frame, and the
// nap a tight poll is given, through the clock.

#include "pc/status_port.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "screen/vga.h"
#include "testutil/machine_scope.h"

namespace {

TEST(StatusPortTest, RetraceBitFollowsTheModelledFrame) {
  double now = 0;
  testutil::ScriptedClock clock;
  clock.monotonic = [&] { return now; };
  pc::Clock* board_clock = &clock;
  pc::StatusPort status(board_clock);
  // Status at the middle of `line` of frame `frame`, 449 lines a frame.
  const auto status_at = [&](double frame, int line) {
    now = (frame + (line + 0.5) / 449.0) / pc::REFRESH_HZ;
    return status.In(INPUT_STATUS_1);
  };
  const struct {
    int line;
    std::uint8_t status;  // bit 3 vertical retrace, bit 0 display not drawing
  } cases[] = {{0, 0x00},   {200, 0x00}, {399, 0x00}, {400, 0x01}, {411, 0x01},
               {412, 0x09}, {413, 0x09}, {414, 0x01}, {448, 0x01}};
  for (double frame : {0.0, 1.0, 70.0, 7001.0}) {
    for (const auto& c : cases) {
      EXPECT_EQ(status_at(frame, c.line), c.status) << "frame " << frame << ", line " << c.line;
    }
  }

  // Two lines of retrace per frame, and only one run of them.
  int retrace_lines = 0, runs = 0;
  bool was = false;
  for (int line = 0; line < 449; ++line) {
    const bool in = status_at(3, line) & STATUS_VERTICAL_RETRACE;
    retrace_lines += in;
    runs += in && !was;
    was = in;
  }
  EXPECT_EQ(retrace_lines, 2);
  EXPECT_EQ(runs, 1);
}

// Reads a microsecond apart from the top of a frame nap once, through the
// clock, to a millisecond before the retrace, and poll the rest of the way;
// another port touched between the reads means work is being done, and
// there is no nap: every one of the 13,000 reads is made.
TEST(StatusPortTest, ATightPollNapsThroughTheClockUnlessOtherPortsAreTouched) {
  const double frame = 1 / pc::REFRESH_HZ;
  const double retrace = (100 + 412.5 / 449) * frame;
  for (bool other_access : {false, true}) {
    double now = 100 * frame;
    int naps = 0;
    double woke_at = 0;
    testutil::ScriptedClock clock;
    clock.monotonic = [&] { return now += 1e-6; };
    clock.sleep = [&](double seconds) {
      ++naps;
      now += seconds;
      woke_at = now;
    };
    pc::Clock* board_clock = &clock;
    pc::StatusPort status(board_clock);
    int reads = 0;
    while (!(status.In(INPUT_STATUS_1) & STATUS_VERTICAL_RETRACE) && reads < 20000) {
      ++reads;
      if (other_access) status.OtherAccess();
    }
    if (other_access) {
      EXPECT_EQ(naps, 0);
      EXPECT_GT(reads, 10000);
    } else {
      EXPECT_EQ(naps, 1);
      EXPECT_NEAR(woke_at, retrace - 0.001, 1e-5);
      EXPECT_LT(reads, 2000);  // 64 to notice the poll, then the last millisecond's
    }
  }
}

}  // namespace
