// The DAC routines through the ports, and the palette effects.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "palette/dac.h"
#include "palette/effects.h"
#include "pc/machine.h"
#include "screen/vga.h"
#include "testutil/machine_scope.h"

namespace {

class PaletteTest : public ::testing::Test {
 protected:
  testutil::MachineScope scope;
};

// A palette whose 768 components run through every value 0..63 twelve times,
// each entry's three different.
void FillRunning(Palette* p, int offset = 0) {
  for (int i = 0; i < 768; ++i) (*p)[i] = static_cast<std::uint8_t>((i * 7 + offset) % 64);
}

std::vector<std::uint8_t> Bytes(const std::uint8_t* from, int count = 768) { return {from, from + count}; }

// The DAC's table as the display shows it now.
std::vector<std::uint8_t> DacNow() {
  pc::ScreenState screen;
  pc::TheMachine().Snapshot(screen);
  return Bytes(screen.dac.data());
}

// Plugged in at every port of the VGA's block on the machine's bus for as
// long as it lives: hands each access on to the device that was there (the
// DAC at its three) and, once a write has taken effect, tells `on_write`.
class PortTap : public pc::PortDevice {
 public:
  explicit PortTap(std::function<void(std::uint16_t port, std::uint8_t value)> on_write)
      : on_write_(std::move(on_write)) {
    for (int i = 0; i < pc::PortBus::PORTS; ++i) before_[i] = pc::TheMachine().Plug(Port(i), this);
  }
  ~PortTap() override {
    for (int i = 0; i < pc::PortBus::PORTS; ++i) pc::TheMachine().Plug(Port(i), before_[i]);
  }
  std::uint8_t In(std::uint16_t port) override {
    pc::PortDevice* device = before_[port - pc::PortBus::FIRST_PORT];
    return device ? device->In(port) : pc::PortBus::FLOATING;
  }
  void Out(std::uint16_t port, std::uint8_t value) override {
    if (pc::PortDevice* device = before_[port - pc::PortBus::FIRST_PORT]) device->Out(port, value);
    on_write_(port, value);
  }

 private:
  static std::uint16_t Port(int i) { return static_cast<std::uint16_t>(pc::PortBus::FIRST_PORT + i); }
  std::function<void(std::uint16_t, std::uint8_t)> on_write_;
  std::array<pc::PortDevice*, pc::PortBus::PORTS> before_{};
};

struct PortWrite {
  std::uint16_t port;
  std::uint8_t value;
  bool operator==(const PortWrite&) const = default;
};
std::ostream& operator<<(std::ostream& os, const PortWrite& w) {
  return os << std::hex << w.port << "h <- " << std::dec << int{w.value};
}

// Every write a call makes to the VGA's ports, in order.
template <typename Call>
std::vector<PortWrite> WritesOf(Call call) {
  std::vector<PortWrite> writes;
  PortTap tap([&](std::uint16_t port, std::uint8_t value) { writes.push_back({port, value}); });
  call();
  return writes;
}

// Each entry is selected through its index port before its three components.
TEST_F(PaletteTest, EveryEntryIsSelectedAgain) {
  Palette p;
  FillRunning(&p);
  std::vector<PortWrite> load, blank, read_selects;
  for (int i = 0; i < 256; ++i) {
    load.push_back({DAC_WRITE_INDEX, static_cast<std::uint8_t>(i)});
    blank.push_back({DAC_WRITE_INDEX, static_cast<std::uint8_t>(i)});
    read_selects.push_back({DAC_READ_INDEX, static_cast<std::uint8_t>(i)});
    for (int c = 0; c < 3; ++c) {
      load.push_back({DAC_DATA, p[3 * i + c]});
      blank.push_back({DAC_DATA, 0});
    }
  }
  EXPECT_EQ(WritesOf([&] { WritePalette(&p); }), load);
  EXPECT_EQ(WritesOf([] { BlankPalette(); }), blank);
  Palette read;
  EXPECT_EQ(WritesOf([&] { ReadPalette(&read); }), read_selects);
  // The fade loads the DAC the same way, 128 times.
  const auto fade = WritesOf([&] { CrossFadePalette(&p, &p); });
  ASSERT_EQ(fade.size(), 128u * load.size());
  for (std::size_t i = 0; i < fade.size(); ++i) ASSERT_EQ(fade[i], load[i % load.size()]) << "write " << i;
}

TEST_F(PaletteTest, BlankPaletteMakesEveryEntryBlack) {
  Palette p;
  FillRunning(&p, 1);
  WritePalette(&p);
  BlankPalette();
  ReadPalette(&p);
  EXPECT_EQ(Bytes(p), std::vector<std::uint8_t>(768, 0));
}

TEST_F(PaletteTest, CopyPaletteCopiesFromTheFirstToTheSecond) {
  Palette source, target;
  FillRunning(&source);
  std::memset(target, 0, sizeof target);
  CopyPalette(&source, &target);
  EXPECT_EQ(Bytes(target), Bytes(source));
  EXPECT_EQ(source[1], 7);  // the source is left alone
}

// Every step count against every component value.
TEST(DimPaletteTest, EveryStepCountOnEveryComponent) {
  Palette original;
  FillRunning(&original);
  for (int steps = 0; steps <= 255; ++steps) {
    Palette p;
    std::memcpy(p, original, sizeof p);
    DimPalette(&p, static_cast<unsigned char>(steps));
    for (int i = 0; i < 768; ++i) {
      const int expected = steps >= 128 ? 0 : original[i] * (128 - steps) / 128;
      ASSERT_EQ(p[i], expected) << "component " << int{original[i]} << ", steps " << steps;
    }
  }
}

TEST(RaisePaletteTest, RaisesOneStepARoundAndNeverLowers) {
  Palette target, p;
  FillRunning(&target);
  for (int n : {0, -5, 1, 30, 63, 64, INT_MAX}) {
    std::memset(p, 0, sizeof p);
    p[0] = 63;  // above its target: stays
    RaisePalette(&p, &target, n);
    for (int i = 1; i < 768; ++i) {
      ASSERT_EQ(p[i], std::min<int>(target[i], std::max(n, 0))) << "component " << i << ", n " << n;
    }
    EXPECT_EQ(p[0], 63);
  }
}

// The DAC's contents after every complete load, as the machine sees them.
std::vector<std::vector<std::uint8_t>> FadeStates(const Palette& from, const Palette& to) {
  std::vector<std::vector<std::uint8_t>> states;
  int data_writes = 0;
  PortTap tap([&](std::uint16_t port, std::uint8_t) {
    if (port == DAC_DATA && ++data_writes % 768 == 0) states.push_back(DacNow());
  });
  CrossFadePalette(&from, &to);
  return states;
}

TEST_F(PaletteTest, CrossFadeShowsItsHundredAndTwentyEightStates) {
  Palette from, to;
  FillRunning(&from);
  FillRunning(&to, 29);  // components going up, down and staying
  from[0] = 63, to[0] = 0;
  from[1] = 0, to[1] = 63;
  Palette from_copy, to_copy;
  std::memcpy(from_copy, from, sizeof from);
  std::memcpy(to_copy, to, sizeof to);

  const auto states = FadeStates(from, to);
  ASSERT_EQ(states.size(), 128u);
  for (int k = 1; k <= 128; ++k) {
    for (int i = 0; i < 768; ++i) {
      // floor(from + k (to - from) / 128), with the floor of a negative part too.
      const int scaled = from[i] * 128 + k * (to[i] - from[i]);
      const int expected = scaled >= 0 ? scaled / 128 : -((-scaled + 127) / 128);
      ASSERT_EQ(states[k - 1][i], expected) << "step " << k << ", component " << i;
    }
  }
  // 63 down to 0: 62 after the first step, 0 from the 126th on.
  EXPECT_EQ(states[0][0], 62);
  EXPECT_EQ(states[124][0], 1);
  EXPECT_EQ(states[125][0], 0);
  // 0 up to 63: 0 after each of the first two steps, 63 only after the last.
  EXPECT_EQ(states[1][1], 0);
  EXPECT_EQ(states[2][1], 1);
  EXPECT_EQ(states[126][1], 62);
  EXPECT_EQ(states[127][1], 63);
  EXPECT_EQ(DacNow(), Bytes(to));
  EXPECT_EQ(Bytes(from), Bytes(from_copy));
  EXPECT_EQ(Bytes(to), Bytes(to_copy));
}

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}
Rgb Entry(const Palette& p, int i) { return {p[3 * i], p[3 * i + 1], p[3 * i + 2]}; }

// A palette inside a guard of bytes that no routine may touch.
struct Guarded {
  std::uint8_t before[64];
  Palette p;
  std::uint8_t after[64];
  Guarded() {
    std::memset(before, 0xA5, sizeof before);
    std::memset(p, 0xEE, sizeof p);  // not black: the ramp must clear it
    std::memset(after, 0xA5, sizeof after);
  }
  bool Intact() const {
    for (int i = 0; i < 64; ++i) {
      if (before[i] != 0xA5 || after[i] != 0xA5) return false;
    }
    return true;
  }
};

TEST(BuildRampPaletteTest, RedThenWhite) {
  const RampKey keys[] = {{0, 0, 0, 0}, {63, 0, 0, 64}, {63, 63, 63, 255}};
  Guarded g;
  BuildRampPalette(keys, 2, &g.p);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(Entry(g.p, i), (Rgb{i * 504 / 512, 0, 0})) << "entry " << i;
  EXPECT_EQ(Entry(g.p, 63), (Rgb{62, 0, 0}));
  for (int i = 64; i < 255; ++i) {
    const int rising = (i - 64) * 168 / 512;
    ASSERT_EQ(Entry(g.p, i), (Rgb{63, rising, rising})) << "entry " << i;
  }
  EXPECT_EQ(Entry(g.p, 254), (Rgb{63, 62, 62}));
  EXPECT_EQ(Entry(g.p, 255), (Rgb{0, 0, 0}));
  EXPECT_TRUE(g.Intact());
}

// White down to black over 191 entries: the step, -63 * 512 / 191, truncates
// toward zero to -168 (a floor would give -169, and entry 100 would be 29).
TEST(BuildRampPaletteTest, AFallingRampStepsByTheTruncatedQuotient) {
  const RampKey keys[] = {{63, 63, 63, 0}, {0, 0, 0, 191}};
  Guarded g;
  BuildRampPalette(keys, 1, &g.p);
  for (int i = 0; i < 191; ++i) {
    const int c = (63 * 512 - 168 * i) >> 9;
    ASSERT_EQ(Entry(g.p, i), (Rgb{c, c, c})) << "entry " << i;
  }
  EXPECT_EQ(Entry(g.p, 100), (Rgb{30, 30, 30}));
  EXPECT_EQ(Entry(g.p, 190), (Rgb{0, 0, 0}));  // one step short of black: 32256 - 31920 = 336, >> 9 = 0
}

TEST(BuildRampPaletteTest, OnlyTheDifferencesBetweenKeyIndexesCount) {
  {  // the first key at 10: still written from entry 0
    const RampKey keys[] = {{0, 0, 0, 10}, {40, 20, 10, 50}};
    Guarded g;
    BuildRampPalette(keys, 1, &g.p);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(Entry(g.p, i), (Rgb{i, i / 2, i / 4})) << "entry " << i;
    for (int i = 40; i < 256; ++i) ASSERT_EQ(Entry(g.p, i), (Rgb{0, 0, 0})) << "entry " << i;
  }
  {  // 50, 40, 60: the falling segment writes nothing, the next starts at entry 0
    const RampKey keys[] = {{9, 9, 9, 50}, {0, 0, 0, 40}, {20, 40, 60, 60}};
    Guarded g;
    BuildRampPalette(keys, 2, &g.p);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Entry(g.p, i), (Rgb{i, 2 * i, 3 * i})) << "entry " << i;
    for (int i = 20; i < 256; ++i) ASSERT_EQ(Entry(g.p, i), (Rgb{0, 0, 0})) << "entry " << i;
  }
  {  // two keys at the same index: nothing written and no division by zero
    const RampKey keys[] = {{63, 63, 63, 30}, {0, 0, 0, 30}, {8, 8, 8, 38}};
    Guarded g;
    BuildRampPalette(keys, 2, &g.p);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(Entry(g.p, i), (Rgb{i, i, i})) << "entry " << i;
    EXPECT_EQ(Entry(g.p, 8), (Rgb{0, 0, 0}));
  }
}

TEST(BuildRampPaletteTest, NoSegmentsLeavesItAllBlack) {
  const RampKey keys[] = {{63, 63, 63, 0}, {63, 63, 63, 255}};
  for (int segments : {0, -1, INT_MIN}) {
    Guarded g;
    BuildRampPalette(keys, segments, &g.p);
    EXPECT_EQ(Bytes(g.p), std::vector<std::uint8_t>(768, 0)) << segments << " segments";
    EXPECT_TRUE(g.Intact());
  }
}

// Up, down and up again asks for 510 entries: the ramp stops after entry 255.
TEST(BuildRampPaletteTest, KeysAskingForMoreThanTheTableStopAtItsEnd) {
  const RampKey keys[] = {{0, 0, 0, 0}, {63, 0, 0, 255}, {0, 63, 0, 0}, {0, 0, 63, 255}};
  Guarded g;
  BuildRampPalette(keys, 3, &g.p);
  EXPECT_TRUE(g.Intact());
  EXPECT_EQ(Entry(g.p, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(Entry(g.p, 254), (Rgb{254 * (63 * 512 / 255) / 512, 0, 0}));
  EXPECT_EQ(Entry(g.p, 255), (Rgb{0, 63, 0}));  // the third key's colour, the first of its segment
}

TEST(RotatePaletteTest, TurnsTheRangeOrEntriesZeroTo254) {
  Palette original;
  for (int i = 0; i < 256; ++i) {
    original[3 * i] = static_cast<std::uint8_t>(i);  // each entry's red is its number
    original[3 * i + 1] = static_cast<std::uint8_t>(i / 4);
    original[3 * i + 2] = static_cast<std::uint8_t>(255 - i);
  }
  // Where each entry's contents came from, after the call.
  const auto reds = [](const Palette& p) {
    std::vector<int> r(256);
    for (int i = 0; i < 256; ++i) r[i] = p[3 * i];
    return r;
  };
  const auto identity = reds(original);
  const auto turned = [&](int count, int first, int last) {
    Palette p;
    std::memcpy(p, original, sizeof p);
    RotatePalette(&p, count, first, last);
    for (int i = 0; i < 256; ++i) {  // entries move whole
      EXPECT_EQ(p[3 * i + 1], p[3 * i] / 4);
      EXPECT_EQ(p[3 * i + 2], 255 - p[3 * i]);
    }
    return reds(p);
  };

  auto expected = identity;
  expected[16] = 31;
  for (int i = 17; i <= 31; ++i) expected[i] = i - 1;
  EXPECT_EQ(turned(1, 16, 31), expected);
  EXPECT_EQ(turned(17, 16, 31), expected);  // sixteen entries turned 17 times: one place
  EXPECT_EQ(turned(16 * 1000000 + 1, 16, 31), expected);

  expected = identity;
  expected[0] = 255;
  for (int i = 1; i <= 255; ++i) expected[i] = i - 1;
  EXPECT_EQ(turned(1, 0, 255), expected);

  expected = identity;
  for (int i = 0; i <= 253; ++i) expected[i] = i + 1;
  expected[254] = 0;
  for (auto [first, last] : {std::pair{16, 31}, {300, -7}, {0, 0}}) EXPECT_EQ(turned(-1, first, last), expected);
  EXPECT_EQ(turned(-256, 0, 0), expected);  // 255 entries turned 256 times: one place

  for (int count : {1, 5, INT_MAX}) {
    for (auto [first, last] : {std::pair{5, 5}, {31, 16}, {200, 100}, {-1, 10}, {0, 256}, {INT_MIN, INT_MAX}}) {
      EXPECT_EQ(turned(count, first, last), identity) << count << ", " << first << ".." << last;
    }
  }
  EXPECT_EQ(turned(0, 16, 31), identity);
  EXPECT_EQ(turned(INT_MIN, 0, 0), turned(-128, 0, 0));  // 2^31 = 255 * 8421504 + 128, and no overflow
}

}  // namespace
