// Where the picture sits in a window of any size.

#include "frontend/io/picture_box.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace frontend {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of Box; a
// failed comparison then shows the rectangle instead of raw bytes.
void PrintTo(const Box& box, std::ostream* out) {
  *out << box.width << " x " << box.height << " at (" << box.x << ", " << box.y << ")";
}
}  // namespace frontend

namespace {

struct BoxCase {
  const char* name;
  int width, height;
  frontend::Box want;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << c.width << " x " << c.height << " window: ";
  frontend::PrintTo(c.want, out);
}

class PictureBoxTest : public testing::TestWithParam<BoxCase> {};

TEST_P(PictureBoxTest, KeepsTheShapeAndCentres) {
  const BoxCase& c = GetParam();
  const frontend::Box box = frontend::PictureBox(c.width, c.height);
  EXPECT_EQ(box, c.want);
  // Cross-multiplied so that integer division cannot hide a wrong shape: 1280 x 960 gives 3840 on
  // both sides.
  EXPECT_EQ(box.width * 3, box.height * 4);  // always 4:3
}

// From 320 x 240 up the scale is the largest whole multiple that fits: 1920 x 1080 allows 6 across
// but 4 down, so 1280 x 960 with margins (1920 - 1280) / 2 = 320 and 60. Odd margins round down,
// as 319 / 2 = 159.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureBoxTest,
                         testing::Values(BoxCase{"Exact3x", 960, 720, {0, 0, 960, 720}},
                                         BoxCase{"WideBarsLeftAndRight", 1920, 1080, {320, 60, 1280, 960}},
                                         BoxCase{"TallBarsAboveAndBelow", 700, 1000, {30, 260, 640, 480}},
                                         BoxCase{"JustShortOf2xStays1x", 639, 479, {159, 119, 320, 240}},
                                         BoxCase{"SmallerThan1xScalesDownByWidth", 160, 200, {0, 40, 160, 120}},
                                         BoxCase{"SmallerThan1xScalesDownByHeight", 300, 120, {70, 0, 160, 120}}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

}  // namespace
