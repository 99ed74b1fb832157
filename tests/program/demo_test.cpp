// The whole program driven with scripted keys and a fake clock: what it
// prints and when it switches modes and waits, the reports, breaks, type-ahead.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "demo/demo.h"
#include "pc/machine.h"
#include "polygon/polygon.h"
#include "testutil/frame_check.h"
#include "testutil/machine_scope.h"
#include "testutil/stream.h"

namespace {

constexpr std::uint8_t CTRL_C = 3;
const std::string WAIT = "<key wait>";

std::string ModeEvent(int mode) { return "<mode " + std::to_string(mode) + ">"; }

// Logs what the program does, in order: each printf's text, each mode switch
// and each key wait, with the frame shown at that wait.
class Recorder : public pc::Host {
 public:
  void Console(std::string_view cp437) override { events.emplace_back(cp437); }
  void ModeSet(std::uint8_t mode) override { events.push_back(ModeEvent(mode)); }
  void KeyWait(const pc::ScreenState& screen) override {
    events.push_back(WAIT);
    frames.push_back(screen.frame);
    texts.push_back(screen.text);
  }
  std::vector<std::string> events;
  std::vector<std::array<std::uint8_t, pc::FRAME_BYTES>> frames;
  std::vector<std::array<std::uint16_t, pc::TEXT_COLUMNS * pc::TEXT_ROWS>> texts;
};

std::vector<std::string> Report(std::uint64_t count) {
  return {ModeEvent(3), "That's " + std::to_string(count) + " polygons in 10 seconds",
          "\nAbout " + std::to_string(count / 10) + " polys per second", WAIT};
}

// Everything the program does when each pass draws count1, then count2 polygons.
std::vector<std::string> Transcript(std::uint64_t count1, std::uint64_t count2) {
  std::vector<std::string> t = {
      ModeEvent(3),
      "Hello & welcome to this, the fourth of my VGA programming tutorials\n",
      std::string(67, '\xC4') + "\n\n",
      "This edition concerns it's self with drawing filled polygons.\n",
      "The process is quite simple and quite a fast routine can be developed.\n",
      "\nThe first routine uses the standard line algorithm developed in Tutorial 2\n",
      "The second uses an optimised line routine (written in assembler)\n",
      "\n\nI will draw polygons for 10 seconds and then let you know how many have\n",
      "been drawn. Please note that the number of polygons per second can vary greatly\n",
      "from one run to the next, so don't take these values as gospel.  Also note that ",
      "this is by no means the fastest polygon routine around, strive for more speed.\n",
      "It should be easy to improve.",
      "\n\nTake a look.....\n",
      WAIT,
      ModeEvent(0x13),
      "Original line routine....",
      WAIT,
      WAIT,
  };
  for (const auto& e : Report(count1)) t.push_back(e);
  for (const auto& e : {ModeEvent(0x13), std::string("Optimised line aglorithm...."), WAIT, WAIT}) t.push_back(e);
  for (const auto& e : Report(count2)) t.push_back(e);
  for (const char* e : {
           "And there you have it!  Simple yet effective.\n\n",
           "HELP!  I don't know what to do for tutorial 5!  Help me out here!\n",
           "What would you like to see?  What areas of graphics programming interest you?\n\n",
           "Write to me at :  polygons@example.org\n\n",
           "             while (!MailConcerningTutorial5Recieved())\n",
           "             { \n",
           "                  PanicLots(); \n",
           "             }\n\n",
           "             BreathSighOfRelief(); \n",
           "             ProfuselyThankPersonWhoMadeSuggestion(); \n\n",
           "Well... not strictly true, I do have a few ideas, but I would still like some\ninput.",
           "\n\nUntil next time.....\n\n",
       }) {
    if (t.back() == WAIT) t.push_back(ModeEvent(3));
    t.push_back(e);
  }
  return t;
}

// The transcript up to and including its key wait number `wait` (from 0).
std::vector<std::string> UpToWait(const std::vector<std::string>& t, int wait) {
  std::vector<std::string> prefix;
  for (const auto& e : t) {
    prefix.push_back(e);
    if (e == WAIT && wait-- == 0) break;
  }
  return prefix;
}

constexpr int KEY_WAITS = 7;

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override { TickingClock(1'700'000'000); }

  // A clock that moves on one second at every reading: ten polygons a pass.
  void TickingClock(std::uint32_t start) {
    clock.calendar = [now = start]() mutable { return now++; };
  }

  // A clock that gives each pass the counts asked for: it stands still for
  // all but the last polygon of a pass, then jumps ten seconds.
  void CountingClock(std::vector<std::uint64_t> counts) {
    clock.calendar = [counts, pass = std::size_t{0}, left = std::uint64_t{0}, now = std::uint32_t{5000},
                      started = false]() mutable {
      if (!started) {  // the pass's first reading
        started = true;
        left = pass < counts.size() ? counts[pass] : 1;
        return now;
      }
      if (--left > 0) return now;
      started = false;
      ++pass;
      return now += 10;
    };
  }

  // Types `count` keys and ends the input, so that a key the program loses
  // or misreads shows as a wrong transcript instead of a wait for ever.
  void Keys(int count) {
    for (int i = 0; i < count; ++i) machine.PushKey(static_cast<std::uint8_t>('a' + i));
    machine.EndInput();
  }

  // Runs the program; true if it ended through a break.
  bool Run() {
    try {
      DemoMain();
    } catch (const pc::Terminated&) {
      return true;
    }
    return false;
  }

  std::uint8_t Mode() const { return scope.Screen().mode; }

  Recorder recorder;
  testutil::ScriptedClock clock;
  testutil::MachineScope scope{&recorder, &clock};
  pc::Machine& machine = scope.machine;
};

// The text screen row by row: the 80-column text fills its row exactly.
std::vector<std::string> TextRows(const std::array<std::uint16_t, pc::TEXT_COLUMNS * pc::TEXT_ROWS>& text) {
  std::vector<std::string> rows;
  for (int row = 0; row < pc::TEXT_ROWS; ++row) {
    std::string line;
    for (int column = 0; column < pc::TEXT_COLUMNS; ++column) {
      line += static_cast<char>(text[row * pc::TEXT_COLUMNS + column] & 0xFF);
    }
    rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  return rows;
}

TEST_F(DemoTest, WholeRun) {
  Keys(KEY_WAITS);
  EXPECT_FALSE(Run());
  EXPECT_EQ(recorder.events, Transcript(10, 10));
  EXPECT_EQ(Mode(), 0x03);

  // The opening text on the 80 x 25 screen: 17 rows, the cursor below them.
  std::vector<std::string> opening = {
      "Hello & welcome to this, the fourth of my VGA programming tutorials",
      std::string(67, '\xC4'),
      "",
      "This edition concerns it's self with drawing filled polygons.",
      "The process is quite simple and quite a fast routine can be developed.",
      "",
      "The first routine uses the standard line algorithm developed in Tutorial 2",
      "The second uses an optimised line routine (written in assembler)",
      "",
      "",
      "I will draw polygons for 10 seconds and then let you know how many have",
      "been drawn. Please note that the number of polygons per second can vary greatly",
      "from one run to the next, so don't take these values as gospel.  Also note that",
      "this is by no means the fastest polygon routine around, strive for more speed.",
      "It should be easy to improve.",
      "",
      "Take a look.....",
  };
  opening.resize(pc::TEXT_ROWS);
  ASSERT_FALSE(recorder.texts.empty());
  EXPECT_EQ(TextRows(recorder.texts[0]), opening);
}

struct CountCase {
  std::string name;
  std::uint64_t count1, count2;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class ReportTest : public DemoTest, public ::testing::WithParamInterface<CountCase> {};

// Each pass counts from 0, and the rate is the count's tenth, rounded down.
// Counts past 16 bits are shown in full.
TEST_P(ReportTest, CountsAndRates) {
  const CountCase& c = GetParam();
  CountingClock({c.count1, c.count2});
  Keys(KEY_WAITS);
  EXPECT_FALSE(Run());
  EXPECT_EQ(recorder.events, Transcript(c.count1, c.count2));
}

INSTANTIATE_TEST_SUITE_P(Counts, ReportTest,
                         ::testing::Values(CountCase{"OneAndNine", 1, 9}, CountCase{"NineteenAndThree", 19, 3},
                                           CountCase{"PastSixteenBits", 2, 65546}),
                         [](const auto& info) { return info.param.name; });

// A pause of the run: which key wait it is (from 0), what the screen shows
// then, and the mode it is in.
struct Pause {
  const char* name;
  int wait;
  std::uint8_t mode;
};

void PrintTo(const Pause& p, std::ostream* os) {
  *os << "key wait " << p.wait << " at the " << p.name << ", in mode " << std::hex << std::showbase << int{p.mode};
}

const Pause PAUSES[KEY_WAITS] = {
    {"OpeningText", 0, 0x03},  {"FirstTitle", 1, 0x13},  {"FirstPicture", 2, 0x13}, {"FirstReport", 3, 0x03},
    {"SecondTitle", 4, 0x13}, {"SecondPicture", 5, 0x13}, {"SecondReport", 6, 0x03},
};

class BreakTest : public DemoTest, public ::testing::WithParamInterface<Pause> {};

// Ctrl+C at any pause ends the program there: nothing more is printed and
// the screen stays in the mode it was in.
TEST_P(BreakTest, EndsAtThePause) {
  const Pause& pause = GetParam();
  Keys(pause.wait);
  machine.PushKey(CTRL_C);
  EXPECT_TRUE(Run());
  EXPECT_EQ(recorder.events, UpToWait(Transcript(10, 10), pause.wait));
  EXPECT_EQ(Mode(), pause.mode);
}

INSTANTIATE_TEST_SUITE_P(AtEachPause, BreakTest, ::testing::ValuesIn(PAUSES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoTest, ExtendedKeySatisfiesTwoWaits) {
  for (std::uint8_t code : {0, 72}) machine.PushKey(code);  // cursor up
  machine.PushKey(CTRL_C);
  EXPECT_TRUE(Run());
  EXPECT_EQ(recorder.events, UpToWait(Transcript(10, 10), 2));
}

// A key typed while a pass draws is kept, so the pause after the pass ends at once.
TEST_F(DemoTest, KeyTypedDuringAPassEndsThePauseAfterIt) {
  Keys(2);
  clock.calendar = [this, now = std::uint32_t{100}]() mutable {
    if (now == 103) {
      machine.PushKey(' ');
      machine.PushKey(CTRL_C);
    }
    return now++;
  };
  EXPECT_TRUE(Run());
  EXPECT_EQ(recorder.events, UpToWait(Transcript(10, 10), 3));
  EXPECT_EQ(Mode(), 0x03);
}

// The clock counts calendar seconds, so a pass across midnight still lasts ten.
TEST_F(DemoTest, PassAcrossMidnight) {
  TickingClock(20'000 * 86'400 + 86'395);
  Keys(KEY_WAITS);
  EXPECT_FALSE(Run());
  EXPECT_EQ(recorder.events, Transcript(10, 10));
}

// The held pictures are the title with the benchmark's triangle stream drawn
// over it: FillPolygon in the first pass, and FillPolygonFast carrying the
// stream on in the second.
TEST_F(DemoTest, PicturesAreTheTriangleStream) {
  constexpr int COUNT = 300;
  CountingClock({COUNT, COUNT});
  Keys(KEY_WAITS);
  ASSERT_FALSE(Run());
  ASSERT_EQ(recorder.frames.size(), std::size_t{KEY_WAITS});

  machine.Attach(nullptr);
  machine.Reset();
  SetVideoMode(0x13);
  pc::Printf("Original line routine....");
  for (int i = 0; i < COUNT; ++i) {
    const testutil::Triangle t = testutil::NextTriangle();
    FillPolygon(t.corner, 3, t.colour);
  }
  EXPECT_TRUE(testutil::SameFrame(VgaScreen, recorder.frames[2].data())) << "pass 1";
  SetVideoMode(0x13);
  pc::Printf("Optimised line aglorithm....");
  for (int i = 0; i < COUNT; ++i) {
    const testutil::Triangle t = testutil::NextTriangle();
    FillPolygonFast(t.corner, 3, t.colour);
  }
  EXPECT_TRUE(testutil::SameFrame(VgaScreen, recorder.frames[5].data())) << "pass 2";
}

}  // namespace
