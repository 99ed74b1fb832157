// vgapoly-toolkit's screens, run through with keys at their end and a clock
// that moves on one scan line at every read of the status port.

#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "pc/status_port.h"
#include "showcase/showcase.h"
#include "testutil/machine_scope.h"

namespace {

class Recorder : public pc::Host {
 public:
  void KeyWait(const pc::ScreenState& screen) override { waits.push_back(screen); }
  std::vector<pc::ScreenState> waits;
};

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};
Rgb Entry(const pc::ScreenState& s, int i) { return {s.dac[3 * i], s.dac[3 * i + 1], s.dac[3 * i + 2]}; }
int Pixel(const pc::ScreenState& s, int x, int y) { return s.frame[y * 320 + x]; }

TEST(ShowcaseTest, EveryScreenShowsWhatItSays) {
  Recorder recorder;
  testutil::ScriptedClock clock;
  double line = 0;
  clock.monotonic = [&] { return ++line / 449.0 / pc::REFRESH_HZ; };
  testutil::MachineScope scope(&recorder, &clock);
  scope.machine.EndInput();
  ShowcaseMain();

  ASSERT_EQ(recorder.waits.size(), 7u);
  const auto& opening = recorder.waits[0];
  const auto& circles = recorder.waits[1];
  const auto& pixels = recorder.waits[2];
  const auto& ramp = recorder.waits[3];
  const auto& cycled = recorder.waits[4];
  const auto& raised = recorder.waits[5];
  const auto& faded = recorder.waits[6];
  EXPECT_EQ(opening.mode, pc::MODE_TEXT);
  for (std::size_t i = 1; i < recorder.waits.size(); ++i) EXPECT_EQ(recorder.waits[i].mode, pc::MODE_13H) << i;

  // The outermost circle's rightmost point, in its colour; the centre untouched.
  EXPECT_EQ(Pixel(circles, 160 + 98, 104), 32 + 98 / 4);
  EXPECT_EQ(Pixel(circles, 160, 104), 0);
  // The band of every colour under the stars, on the cleared sky.
  for (int x = 32; x < 288; ++x) ASSERT_EQ(Pixel(pixels, x, 170), x - 32);
  EXPECT_EQ(Pixel(pixels, 319, 10), 1);

  // The rainbow: red at its first band, the captions' colours kept.
  EXPECT_EQ(Entry(ramp, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(Entry(ramp, 7), (Rgb{42, 42, 42}));
  EXPECT_EQ(Entry(ramp, 16), (Rgb{63, 0, 0}));
  EXPECT_EQ(Entry(ramp, 96), (Rgb{0, 63, 0}));
  EXPECT_EQ(Pixel(ramp, 0, 199), 16);
  EXPECT_EQ(Pixel(ramp, 319, 199), 254);
  // Twice round the bands brings them back; dimmed and raised, the same again.
  EXPECT_EQ(cycled.dac, ramp.dac);
  EXPECT_EQ(raised.dac, ramp.dac);
  // The last fade ends on dusk: deep blue at the first band.
  EXPECT_EQ(Entry(faded, 16), (Rgb{0, 0, 20}));
  EXPECT_EQ(Entry(faded, 7), (Rgb{42, 42, 42}));

  const pc::ScreenState end = scope.Screen();
  EXPECT_EQ(end.mode, pc::MODE_TEXT);
  EXPECT_EQ(end.text[0] & 0xFF, 'T');  // "That was the toolkit:"
}

}  // namespace
