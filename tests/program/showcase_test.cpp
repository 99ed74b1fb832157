// vgapoly-toolkit's screens, run through with keys at their end and a clock
// that moves on one scan line at every read of the status port; and a key
// pressed while a screen moves.

#include "showcase/showcase.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/status_port.h"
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

// The moving screens, by their key waits' places: the bands cycling, the
// dimming and raising, the cross-fades.
constexpr int CYCLING = 4;
constexpr int DIMMING = 5;
constexpr int FADING = 6;

// The scripted clock moves on one scan line a read of the status port, so a
// frame is this many lines.
constexpr double FRAME_LINES = 449;

// Runs the showcase with no input but one key, pushed `frames_in` frames
// after the wait before `screen` (none if `screen` is -1). Gives the lines
// at which each wait came.
std::vector<double> WaitTimes(int screen, int frames_in, double* pushed_at) {
  struct Timer : pc::Host {
    const double* line = nullptr;
    std::function<void()> on_wait;
    std::vector<double> at;
    void KeyWait(const pc::ScreenState&) override {
      at.push_back(*line);
      if (on_wait) on_wait();
    }
  } timer;
  testutil::ScriptedClock clock;
  double line = 0;
  double push_at = -1;
  timer.line = &line;
  testutil::MachineScope scope(&timer, &clock);
  clock.monotonic = [&] {
    if (++line == push_at) {
      scope.machine.PushKey('k');
      *pushed_at = line;
    }
    return line / FRAME_LINES / pc::REFRESH_HZ;
  };
  timer.on_wait = [&] {
    if (static_cast<int>(timer.at.size()) == screen) push_at = line + frames_in * FRAME_LINES;
  };
  scope.machine.EndInput();
  ShowcaseMain();
  EXPECT_EQ(pc::KeyWaiting(), 0x00) << "a key left over";
  return timer.at;
}

// A key while a screen moves stops it within a frame, and it is that
// screen's wait that takes the key: every other screen lasts as long as it
// does with no key at all.
TEST(ShowcaseTest, AMovingScreenAnswersAKeyWithinAFrame) {
  double unused = 0;
  const std::vector<double> alone = WaitTimes(-1, 0, &unused);
  ASSERT_EQ(alone.size(), 7u);
  const struct {
    const char* name;
    int screen;
    int frames_in;
  } cases[] = {
      {"the bands cycling", CYCLING, 100}, {"dimming", DIMMING, 30},  {"held black", DIMMING, 80},
      {"raising", DIMMING, 130},           {"dusk held", FADING, 30}, {"the rainbow held", FADING, 100},
      {"dusk held again", FADING, 170},
  };
  for (const auto& c : cases) {
    double pushed_at = -1;
    const std::vector<double> at = WaitTimes(c.screen, c.frames_in, &pushed_at);
    ASSERT_EQ(at.size(), 7u) << c.name;
    ASSERT_GT(pushed_at, at[c.screen - 1]) << c.name;
    EXPECT_LE(at[c.screen] - pushed_at, FRAME_LINES) << c.name;
    for (int i = 1; i < 7; ++i) {
      if (i == c.screen) continue;
      EXPECT_NEAR(at[i] - at[i - 1], alone[i] - alone[i - 1], FRAME_LINES) << c.name << ", screen " << i;
    }
  }
}

}  // namespace
