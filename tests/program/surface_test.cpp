// ClearBuffer, PlotPixel, the retrace wait, RoundHalfAway and DrawCircle.

#include "screen/surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "pc/status_port.h"
#include "screen/circle.h"
#include "screen/mode13h.h"
#include "testutil/frame_check.h"
#include "testutil/machine_scope.h"

namespace {

using Offsets = std::set<std::pair<int, int>>;  // (dx, dy) from a circle's centre

class SurfaceTest : public ::testing::Test {
 protected:
  // The pixels of the visible frame that are not 0, relative to (cx, cy).
  static Offsets Drawn(int cx, int cy) {
    Offsets drawn;
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
      if (VgaScreen[i] != 0) drawn.emplace(i % SCREEN_WIDTH - cx, i / SCREEN_WIDTH - cy);
    }
    return drawn;
  }

  testutil::ScriptedClock clock;
  testutil::GuardedMachine scope{nullptr, &clock};
};

TEST_F(SurfaceTest, ClearBufferFillsEveryByteOfTheSurfaceAndNoMore) {
  static ScreenSurface surface;
  ClearBuffer(surface, 5);
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) ASSERT_EQ(surface[i], 5) << "byte " << i;
  ClearBuffer(VgaScreen, 0xEE);
  EXPECT_EQ(VgaScreen[0], 0xEE);
  EXPECT_EQ(VgaScreen[63999], 0xEE);
}

TEST_F(SurfaceTest, PlotPixelWritesOnlyPixelsOnTheScreen) {
  const struct { int x, y; } on[] = {{0, 0}, {319, 0}, {0, 199}, {319, 199}, {17, 3}};
  for (const auto& p : on) PlotPixel(p.x, p.y, 9, VgaScreen);
  EXPECT_EQ(Drawn(0, 0), (Offsets{{0, 0}, {319, 0}, {0, 199}, {319, 199}, {17, 3}}));

  // Each of these would land inside the frame as y * 320 + x, one row off.
  ClearBuffer(VgaScreen, 0);
  const struct {
    int x, y;
  } off[] = {{320, 0}, {-1, 1}, {320, 198}, {-1, 199}, {0, 200}, {0, -1}, {INT_MAX, INT_MAX}, {INT_MIN, 5}};
  for (const auto& p : off) PlotPixel(p.x, p.y, 9, VgaScreen);
  EXPECT_TRUE(Drawn(0, 0).empty());
}

// One modelled scan line passes with every read of the status port, so the
// reads the wait makes can be counted. Lines 412 and 413 of the 449 are the
// retrace.
TEST_F(SurfaceTest, AwaitRetraceEndReturnsJustAfterARetraceHasEnded) {
  const struct {
    int start_line;
    int reads;  // one for each line from the start to line 414, where bit 3 falls
  } cases[] = {
      {0, 415},        // drawing: waits for the retrace to begin, then to end
      {412, 3},        // at the start of a retrace: that one
      {413, 2},        // inside one: returns as soon as it ends
      {414, 449 + 1},  // just after one: waits for the next whole retrace
  };
  for (const auto& c : cases) {
    int line = c.start_line;
    int reads = 0;
    clock.monotonic = [&] {
      ++reads;
      const double now = (100 + (line + 0.5) / 449.0) / pc::REFRESH_HZ;
      ++line;
      return now;
    };
    AwaitRetraceEnd();
    EXPECT_EQ(reads, c.reads) << "from line " << c.start_line;
    EXPECT_EQ((line - 1) % 449, 414) << "from line " << c.start_line;
  }
}

// While a program polls the port, the machine naps until just before the
// retrace. A nap that runs late must not make the wait miss that retrace
// and take another frame; and a loop with work between its reads never naps.
TEST_F(SurfaceTest, NapsWhilePollingNeverCostTheRetrace) {
  const double frame = 1 / pc::REFRESH_HZ;
  const double retrace_end = (100 + 414.0 / 449) * frame;  // frame 100's retrace ends here
  const struct {
    double late;      // how long each nap oversleeps
    double read_gap;  // clock time between two reads of the port
    int naps;         // the naps the wait takes
  } cases[] = {
      {0, 1e-6, 1},  {0.0005, 1e-6, 1}, {0.002, 1e-6, 1}, {0.009, 1e-6, 1},  // so late that it wakes in the next frame
      {0, 50e-6, 0},                                                         // work between reads: no naps
  };
  for (const auto& c : cases) {
    double now = 100 * frame;
    int naps = 0, reads_since_nap = 0;
    clock.monotonic = [&] {
      ++reads_since_nap;
      return now += c.read_gap;
    };
    clock.sleep = [&](double seconds) {
      if (++naps > 5) throw pc::Terminated{1};  // missing every retrace: it would wait for ever
      reads_since_nap = 0;
      now += seconds + c.late;
    };
    try {
      AwaitRetraceEnd();
    } catch (const pc::Terminated&) {
      ADD_FAILURE() << "late " << c.late << ": every nap missed the retrace";
    }
    EXPECT_EQ(naps, c.naps) << "late " << c.late << ", gap " << c.read_gap;
    if (c.late > 0.001) {
      EXPECT_LE(reads_since_nap, 2) << "late " << c.late << ": the wait went on after the nap";
    } else {
      EXPECT_GE(now, retrace_end) << "late " << c.late << ", gap " << c.read_gap;
      EXPECT_LT(now, retrace_end + 0.0001) << "late " << c.late << ", gap " << c.read_gap;
    }
  }
}

TEST(RoundHalfAwayTest, RoundsHalvesAwayFromZeroAndClampsToSixteenBits) {
  const float below_half = std::nextafter(0.5f, 0.0f);  // 0.49999997f; + 0.5f in float would be 1
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float v;
    int rounded;
  } cases[] = {
      {0.0f, 0},        {-0.0f, 0},        {2.5f, 3},         {-2.5f, -3},         {0.49f, 0},          {-0.5f, -1},
      {0.5f, 1},        {-0.3f, 0},        {below_half, 0},   {-below_half, 0},    {1.4999999f, 1},     {7.0f, 7},
      {-7.0f, -7},      {32767.0f, 32767}, {32767.5f, 32767}, {-32768.0f, -32768}, {-32768.5f, -32768}, {1e10f, 32767},
      {-1e10f, -32768}, {inf, 32767},      {-inf, -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.v), c.rounded) << "v = " << c.v;
  EXPECT_EQ(RoundHalfAway(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Every sign combination of each (dx, dy).
Offsets Mirrored(std::initializer_list<std::pair<int, int>> quarter) {
  Offsets all;
  for (auto [dx, dy] : quarter) {
    for (int sx : {1, -1}) {
      for (int sy : {1, -1}) all.emplace(sx * dx, sy * dy);
    }
  }
  return all;
}

TEST_F(SurfaceTest, SmallCirclesWriteTheirStepsPoints) {
  const struct {
    int radius;
    Offsets offsets;
  } cases[] = {
      // Two steps, angles 0 and 1: no point straight above or below.
      {1, Mirrored({{1, 0}, {1, 1}})},
      {0, Mirrored({{1, 0}, {1, 1}})},
      {-7, Mirrored({{1, 0}, {1, 1}})},
      // Four steps: 0, 0.5, 1.0, 1.5.
      {2, Mirrored({{2, 0}, {2, 1}, {1, 2}, {0, 2}})},
      // Five steps, the last one short of a quarter turn by more than half a step.
      {3, Mirrored({{3, 0}, {3, 1}, {2, 2}, {2, 3}, {1, 3}})},
  };
  for (const auto& c : cases) {
    ClearBuffer(VgaScreen, 0);
    DrawCircle(160, 100, c.radius, 12);
    EXPECT_EQ(Drawn(160, 100), c.offsets) << "radius " << c.radius;
  }
}

// The walk as it is described, written out plainly: the radius, the step
// and the angle are floats, every value made from them a double, and the
// loop runs while the double sum, not the rounded angle, is below 1.6.
struct Walk {
  std::vector<std::pair<int, int>> points;  // (dx, dy) of each step
  int steps = 0;
};

Walk ModelWalk(int radius) {
  const float rf = static_cast<float>(radius > 0 ? radius : 1);
  const float step = 1.0f / rf;
  const auto round = [](double v) { return static_cast<int>(std::trunc(v > 0 ? v + 0.5 : v - 0.5)); };
  Walk walk;
  float angle = 0.0f;
  for (;;) {
    walk.points.emplace_back(round(double{rf} * std::cos(double{angle})), round(double{rf} * std::sin(double{angle})));
    ++walk.steps;
    const double sum = double{angle} + double{step};
    angle = static_cast<float>(sum);
    if (!(sum < 1.6)) return walk;
  }
}

void DrawModel(int x, int y, const Walk& walk, std::uint8_t colour, std::uint8_t* frame) {
  for (auto [dx, dy] : walk.points) {
    for (auto [px, py] : {std::pair{x + dx, y + dy}, {x - dx, y - dy}, {x - dx, y + dy}, {x + dx, y - dy}}) {
      if (px >= 0 && px < SCREEN_WIDTH && py >= 0 && py < SCREEN_HEIGHT) frame[py * SCREEN_WIDTH + px] = colour;
    }
  }
}

// Radius 20 takes 33 steps, not 32: 32 single-precision additions of 0.05
// come to 1.5999995, still below 1.6. A walk that kept its angle in double,
// or its products in float, gives other pixels for many radii; the centres
// put the arcs of large circles on the screen: whole, the corner quadrant,
// the rightmost arc and the lowest.
TEST_F(SurfaceTest, CirclesAreTheDescribedWalkForEveryRadiusToAThousand) {
  EXPECT_EQ(ModelWalk(1).steps, 2);
  EXPECT_EQ(ModelWalk(2).steps, 4);
  EXPECT_EQ(ModelWalk(3).steps, 5);
  EXPECT_EQ(ModelWalk(20).steps, 33);
  static std::uint8_t expected[SCREEN_WIDTH * SCREEN_HEIGHT];
  for (int r = 1; r <= 1000; ++r) {
    const Walk walk = ModelWalk(r);
    for (auto [x, y] : {std::pair{160, 100}, {0, 0}, {160 - r, 100}, {160, 100 - r}}) {
      ClearBuffer(VgaScreen, 0);
      std::memset(expected, 0, sizeof expected);
      DrawCircle(x, y, r, 7);
      DrawModel(x, y, walk, 7, expected);
      ASSERT_TRUE(testutil::SameFrame(expected, VgaScreen)) << "radius " << r << " about (" << x << ", " << y << ")";
    }
  }
}

// The point straight below the centre is put on row 100 by placing the
// centre r rows above it (off the screen for most radii), and likewise the
// point straight above.
TEST_F(SurfaceTest, OnlySixRadiiLackThePointsAboveAndBelowTheCentre) {
  std::vector<int> no_bottom, no_top;
  for (int r = 1; r <= 320; ++r) {
    ClearBuffer(VgaScreen, 0);
    DrawCircle(160, 100 - r, r, 3);
    if (VgaScreen[100 * SCREEN_WIDTH + 160] == 0) no_bottom.push_back(r);
    ClearBuffer(VgaScreen, 0);
    DrawCircle(160, 100 + r, r, 3);
    if (VgaScreen[100 * SCREEN_WIDTH + 160] == 0) no_top.push_back(r);
  }
  EXPECT_EQ(no_bottom, (std::vector<int>{1, 3, 5, 8, 10, 15}));
  EXPECT_EQ(no_top, no_bottom);
}

// Near or across the edges a circle writes exactly its points that lie on
// the screen, taken from the same circle drawn whole in the middle; no
// point wraps into a neighbouring row and nothing lands past the frame.
TEST_F(SurfaceTest, CirclesAtTheEdgesWriteOnlyTheirPointsOnTheScreen) {
  const struct {
    int x, y, radius;
  } cases[] = {{0, 100, 30},   {319, 100, 30}, {160, 0, 30},   {160, 199, 30}, {0, 0, 50},
               {319, 199, 50}, {-20, 100, 40}, {340, 100, 40}, {160, -60, 99}, {100, 250, 99}};
  for (const auto& c : cases) {
    ClearBuffer(VgaScreen, 0);
    DrawCircle(160, 100, c.radius, 1);
    Offsets expected;
    for (auto [dx, dy] : Drawn(160, 100)) {
      const int x = c.x + dx, y = c.y + dy;
      if (x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT) expected.emplace(dx, dy);
    }
    ClearBuffer(VgaScreen, 0);
    DrawCircle(c.x, c.y, c.radius, 1);
    EXPECT_EQ(Drawn(c.x, c.y), expected) << "centre (" << c.x << ", " << c.y << "), radius " << c.radius;
  }
}

TEST_F(SurfaceTest, CirclesFarOffTheScreenOrHugeWriteNothingThere) {
  const struct {
    int x, y, radius;
  } cases[] = {{160, 100, 1000}, {INT_MAX, INT_MAX, 5}, {INT_MIN, 100, 5}, {160, 100, 200000}};
  for (const auto& c : cases) {
    DrawCircle(c.x, c.y, c.radius, 1);
    EXPECT_TRUE(Drawn(0, 0).empty()) << "centre (" << c.x << ", " << c.y << "), radius " << c.radius;
  }
}

}  // namespace
