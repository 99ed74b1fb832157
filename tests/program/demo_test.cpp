// The whole program driven with scripted keys and a fake clock: what it
// prints and when it switches modes and waits, the reports, breaks, type-ahead.

#include "demo/demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/cp437.h"
#include "pc/machine.h"
#include "polygon/polygon.h"
#include "testutil/frame_check.h"
#include "testutil/machine_scope.h"
#include "testutil/stream.h"

namespace {

constexpr std::uint8_t CTRL_C = 3;
const std::string WAIT = "<key wait>";

std::string ModeEvent(int mode) { return "<mode " + std::to_string(mode) + ">"; }

bool IsMarker(const std::string& event) { return event == WAIT || event.starts_with("<mode "); }

// Logs what the program does, in order: the text it prints between two
// mode switches or key waits as one event (in UTF-8, as the transcript
// shows it), each mode switch and each key wait, with the frame shown at
// that wait.
class Recorder : public pc::Host {
 public:
  void Console(std::string_view cp437) override {
    if (events.empty() || IsMarker(events.back())) {
      events.emplace_back();
      printfs.push_back(0);
    }
    events.back() += pc::Cp437ToUtf8(cp437);
    ++printfs.back();
  }
  void ModeSet(std::uint8_t mode) override { events.push_back(ModeEvent(mode)); }
  void KeyWait(const pc::ScreenState& screen) override {
    events.push_back(WAIT);
    frames.push_back(screen.frame);
    texts.push_back(screen.text);
  }
  std::vector<std::string> events;
  std::vector<int> printfs;  // how many prints made each text event
  std::vector<std::array<std::uint8_t, pc::FRAME_BYTES>> frames;
  std::vector<std::array<std::uint16_t, pc::TEXT_COLUMNS * pc::TEXT_ROWS>> texts;
};

// The transcript on standard output, line by line (each with its "\n"),
// with the passes' counts and rates filled in.
std::vector<std::string> GoldenLines(std::uint64_t count1, std::uint64_t count2) {
  std::ifstream file(VGAPOLY_DEMO_TRANSCRIPT, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line + "\n");
  EXPECT_FALSE(lines.empty()) << "cannot read " << VGAPOLY_DEMO_TRANSCRIPT;
  const std::pair<std::string, std::uint64_t> fields[] = {
      {"@COUNT1@", count1}, {"@RATE1@", count1 / 10}, {"@COUNT2@", count2}, {"@RATE2@", count2 / 10}};
  for (std::string& line : lines) {
    for (const auto& [field, value] : fields) {
      if (const std::size_t at = line.find(field); at != std::string::npos) {
        line.replace(at, field.size(), std::to_string(value));
      }
    }
  }
  return lines;
}

// The run screen by screen: the mode it is set in, how many lines of the
// transcript it prints and in how many prints, whether the last of them
// ends its line itself (else the transcript ends it at the next mode
// switch), and the key waits that follow. The closing screen prints the rest.
struct Screen {
  std::uint8_t mode;
  int lines, printfs;
  bool ends_line;
  int waits;
};

constexpr Screen SCREENS[] = {
    {0x03, 16, 12, true, 1},                          // the opening text
    {0x13, 1, 1, false, 2},                           // the first pass's title, then its picture
    {0x03, 2, 2, false, 1},                           // its report
    {0x13, 1, 1, false, 2},                           // the second pass
    {0x03, 2, 2, false, 1},  {0x03, 0, 12, true, 0},  // the closing text
};

// Everything the program does when each pass draws count1, then count2 polygons.
std::vector<std::string> Transcript(std::uint64_t count1, std::uint64_t count2) {
  const std::vector<std::string> lines = GoldenLines(count1, count2);
  std::vector<std::string> t;
  std::size_t next = 0;
  for (const Screen& screen : SCREENS) {
    t.push_back(ModeEvent(screen.mode));
    const std::size_t end = screen.lines == 0 ? lines.size() : std::min(lines.size(), next + screen.lines);
    std::string text;
    for (; next < end; ++next) text += lines[next];
    if (!screen.ends_line && !text.empty()) text.pop_back();
    t.push_back(text);
    t.insert(t.end(), screen.waits, WAIT);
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

// The text screen row by row, in UTF-8: the 80-column text fills its row exactly.
std::vector<std::string> TextRows(const std::array<std::uint16_t, pc::TEXT_COLUMNS * pc::TEXT_ROWS>& text) {
  std::vector<std::string> rows;
  for (int row = 0; row < pc::TEXT_ROWS; ++row) {
    std::string line;
    for (int column = 0; column < pc::TEXT_COLUMNS; ++column) {
      line += static_cast<char>(text[row * pc::TEXT_COLUMNS + column] & 0xFF);
    }
    rows.push_back(pc::Cp437ToUtf8(line.substr(0, line.find_last_not_of(' ') + 1)));
  }
  return rows;
}

// The opening screen's lines of the transcript as the 80 x 25 screen lays
// them out: a line longer than a row runs on to the next, and a row keeps no
// trailing spaces.
std::vector<std::string> OpeningRows() {
  const std::vector<std::string> lines = GoldenLines(10, 10);
  std::vector<std::string> rows;
  for (int i = 0; i < SCREENS[0].lines && i < static_cast<int>(lines.size()); ++i) {
    const std::string& line = lines[i];
    std::string row;
    int columns = 0;
    for (std::size_t at = 0; at + 1 < line.size(); ++at) {  // the line without its "\n"
      const bool starts_character = (static_cast<unsigned char>(line[at]) & 0xC0) != 0x80;
      if (starts_character && columns == pc::TEXT_COLUMNS) {
        rows.push_back(row);
        row.clear();
        columns = 0;
      }
      row += line[at];
      columns += starts_character;
    }
    rows.push_back(row);
  }
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

TEST_F(DemoTest, WholeRun) {
  Keys(KEY_WAITS);
  EXPECT_FALSE(Run());
  EXPECT_EQ(recorder.events, Transcript(10, 10));
  std::vector<int> printfs;
  for (const Screen& screen : SCREENS) printfs.push_back(screen.printfs);
  EXPECT_EQ(recorder.printfs, printfs);
  EXPECT_EQ(Mode(), 0x03);

  // The opening text on the 80 x 25 screen: 17 rows, the cursor below them.
  std::vector<std::string> opening = OpeningRows();
  EXPECT_EQ(opening.size(), 17u);
  opening.resize(pc::TEXT_ROWS);
  ASSERT_FALSE(recorder.texts.empty());
  EXPECT_EQ(TextRows(recorder.texts[0]), opening);
}

struct CountCase {
  std::string name;
  std::uint64_t count1, count2;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name << ": passes of " << c.count1 << " and " << c.count2 << " polygons";
}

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
    {"OpeningText", 0, 0x03}, {"FirstTitle", 1, 0x13},    {"FirstPicture", 2, 0x13}, {"FirstReport", 3, 0x03},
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
