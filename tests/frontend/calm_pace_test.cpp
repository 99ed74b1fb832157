// Calm drawing: which screens are shown when, on a made-up timeline.

#include "frontend/io/calm_pace.h"

#include <gtest/gtest.h>

#include <string>

namespace frontend {
namespace {

using std::chrono::milliseconds;
constexpr std::uint8_t TEXT = pc::MODE_TEXT;
constexpr std::uint8_t GRAPHICS = pc::MODE_13H;

// Offers a screen in `mode` every frame (16 ms) from `from_ms` for
// `for_ms`, showing each that is due; returns the times it showed them.
std::string ShownAt(CalmPace& pace, std::uint8_t mode, int from_ms, int for_ms) {
  const CalmPace::Clock::time_point zero{};
  std::string shown;
  for (int t = from_ms; t < from_ms + for_ms; t += 16) {
    if (pace.Due(mode, zero + milliseconds(t))) {
      pace.Shown(mode, zero + milliseconds(t));
      shown += std::to_string(t) + " ";
    }
  }
  return shown;
}

TEST(CalmPaceTest, APassIsShownTwiceASecondAndTheFirstPictureAtOnce) {
  CalmPace pace(true);
  EXPECT_EQ(ShownAt(pace, TEXT, 0, 48), "0 16 32 ");
  EXPECT_EQ(ShownAt(pace, GRAPHICS, 48, 1500), "48 560 1072 ");
  // Back to text, the report shows at once, and so does the next pass's first frame.
  EXPECT_EQ(ShownAt(pace, TEXT, 1548, 32), "1548 1564 ");
  EXPECT_EQ(ShownAt(pace, GRAPHICS, 1580, 20), "1580 ");
}

TEST(CalmPaceTest, WithoutCalmEveryFrameIsShown) {
  CalmPace pace(false);
  EXPECT_EQ(ShownAt(pace, GRAPHICS, 0, 64), "0 16 32 48 ");
}

}  // namespace
}  // namespace frontend
