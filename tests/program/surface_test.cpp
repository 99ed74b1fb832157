// ClearBuffer, PlotPixel, the retrace wait, RoundHalfAway and DrawCircle.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "frame_check.h"
#include "pc/machine.h"
#include "screen/circle.h"
#include "screen/mode13h.h"
#include "screen/surface.h"

namespace {

using Offsets = std::set<std::pair<int, int>>;  // (dx, dy) from a circle's centre

class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::TheMachine().Reset();
    testutil::ArmCanary();
  }
  void TearDown() override { EXPECT_TRUE(testutil::CanaryIntact()); }

  // The pixels of the visible frame that are not 0, relative to (cx, cy).
  static Offsets Drawn(int cx, int cy) {
    Offsets drawn;
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
      if (VgaScreen[i] != 0) drawn.emplace(i % SCREEN_WIDTH - cx, i / SCREEN_WIDTH - cy);
    }
    return drawn;
  }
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
  const struct {
    int x, y;
  } on[] = {{0, 0}, {319, 0}, {0, 199}, {319, 199}, {17, 3}};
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
    pc::TheMachine().SetMonotonicClock([&] {
      ++reads;
      const double now = (100 + (line + 0.5) / 449.0) / pc::REFRESH_HZ;
      ++line;
      return now;
    });
    AwaitRetraceEnd();
    EXPECT_EQ(reads, c.reads) << "from line " << c.start_line;
    EXPECT_EQ((line - 1) % 449, 414) << "from line " << c.start_line;
  }
}

TEST(RoundHalfAwayTest, RoundsHalvesAwayFromZeroAndClampsToSixteenBits) {
  const float below_half = std::nextafter(0.5f, 0.0f);  // 0.49999997f; + 0.5f in float would be 1
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float v;
    int rounded;
  } cases[] = {
      {0.0f, 0},         {-0.0f, 0},       {2.5f, 3},          {-2.5f, -3},         {0.49f, 0},
      {-0.5f, -1},       {0.5f, 1},        {-0.3f, 0},         {below_half, 0},     {-below_half, 0},
      {1.4999999f, 1},   {7.0f, 7},        {-7.0f, -7},        {32767.0f, 32767},   {32767.5f, 32767},
      {-32768.0f, -32768}, {-32768.5f, -32768}, {1e10f, 32767}, {-1e10f, -32768},  {inf, 32767},
      {-inf, -32768},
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

// 32 single-precision additions of 0.05 make 1.5999995, still below 1.6, so
// radius 20 takes a 33rd step, at an angle past the quarter turn: its
// cosine is negative, and the circle gets (-1, +-20) and (1, +-20) from it.
TEST_F(SurfaceTest, RadiusTwentyTakesThirtyThreeSteps) {
  DrawCircle(160, 100, 20, 12);
  const Offsets drawn = Drawn(160, 100);
  for (auto offset : Mirrored({{1, 20}, {0, 20}, {20, 0}})) EXPECT_TRUE(drawn.count(offset)) << offset.first << "," << offset.second;
  for (auto [dx, dy] : drawn) {
    const double distance = std::hypot(dx, dy);
    EXPECT_LT(std::abs(distance - 20), 0.75) << dx << "," << dy;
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
  } cases[] = {{0, 100, 30},  {319, 100, 30}, {160, 0, 30},    {160, 199, 30}, {0, 0, 50},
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
