// The tests' stream of triangles against what the demo draws: its first
// triangle, and a digest of its first thousand worked out from rand's rule
// on its own. (The demo's own pictures are held against the stream in
// DemoTest.PicturesAreTheTriangleStream.) And the benchmark's sized streams
// keep to their boxes.

#include "testutil/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pc/machine.h"
#include "screen/mode13h.h"
#include "testutil/digest.h"

namespace {

using testutil::Triangle;

// FNV-1a of the triangles: x and y of each corner as 16-bit little-endian
// values, then the colour.
std::uint64_t StreamDigest(const std::vector<Triangle>& triangles) {
  std::vector<std::uint8_t> bytes;
  for (const Triangle& t : triangles) {
    for (const Vertex& c : t.corner) {
      for (const std::int16_t value : {c.x, c.y}) {
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
      }
    }
    bytes.push_back(t.colour);
  }
  return testutil::Fnv1a(bytes.data(), bytes.size());
}

TEST(TriangleStreamTest, FirstTriangle) {
  pc::TheMachine().Reset();
  const Triangle t = testutil::NextTriangle();
  EXPECT_EQ(std::vector<int>(
                {t.corner[0].x, t.corner[0].y, t.corner[1].x, t.corner[1].y, t.corner[2].x, t.corner[2].y, t.colour}),
            std::vector<int>({41, 159, 273, 33, 29, 3, 214}));
}

// From power-on, one triangle at a time or as a whole stream, and again
// after rand has moved on: the stream starts from rand's first state.
TEST(TriangleStreamTest, FirstThousandAsTheDemoDrawsThem) {
  constexpr std::uint64_t DIGEST = 3792488997544751826u;
  pc::TheMachine().Reset();
  std::vector<Triangle> one_by_one;
  for (int i = 0; i < 1000; ++i) one_by_one.push_back(testutil::NextTriangle());
  EXPECT_EQ(StreamDigest(one_by_one), DIGEST);
  EXPECT_EQ(StreamDigest(testutil::DemoStream(1000)), DIGEST);
}

TEST(SizedStreamTest, CornersLieInABoxOfTheSizeOnTheScreen) {
  for (const int size : {1, 8, 32, 128, 199}) {
    const std::vector<Triangle> triangles = testutil::SizedStream(size, 10'000);
    ASSERT_EQ(triangles.size(), 10'000u);
    for (const Triangle& t : triangles) {
      const auto [left, right] = std::minmax({t.corner[0].x, t.corner[1].x, t.corner[2].x});
      const auto [top, bottom] = std::minmax({t.corner[0].y, t.corner[1].y, t.corner[2].y});
      ASSERT_TRUE(left >= 0 && right < SCREEN_WIDTH && top >= 0 && bottom < SCREEN_HEIGHT) << "size " << size;
      ASSERT_TRUE(right - left < size && bottom - top < size) << "size " << size;
    }
  }
}

}  // namespace
