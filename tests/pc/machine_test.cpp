// The emulated PC seen from the program's side (ports, BIOS video, console,
// keys, clock, rand) and from the host's side (keys fed in, breaks,
// snapshots), on the one machine the program uses.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "pc/dos.h"
#include "pc/font.h"
#include "pc/machine.h"

namespace {

using pc::Machine;

// What a front end would have been told.
struct RecordingHost : pc::Host {
  std::vector<std::string> console;
  std::vector<std::uint8_t> modes;
  int key_waits = 0;
  std::uint16_t key_wait_first_cell = 0;
  std::function<void()> on_key_wait;

  void Console(std::string_view cp437) override { console.emplace_back(cp437); }
  void ModeSet(std::uint8_t mode) override { modes.push_back(mode); }
  void KeyWait(const pc::ScreenState& screen) override {
    ++key_waits;
    key_wait_first_cell = screen.text[0];
    if (on_key_wait) on_key_wait();
  }
};

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.Reset();
    m.Attach(&host);
  }
  void TearDown() override { m.Reset(); }

  // Row `row` of the text screen as characters, trailing spaces dropped.
  std::string TextRow(int row) const {
    std::string line;
    for (int column = 0; column < pc::TEXT_COLUMNS; ++column) line += static_cast<char>(m.TextCell(row, column) & 0xFF);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }

  int StatusOf(std::function<void()> call) {
    try {
      call();
    } catch (const pc::Terminated& t) {
      return t.status;
    }
    return -1;
  }

  Machine& m = pc::TheMachine();
  RecordingHost host;
};

// ---- DAC ports ----

TEST_F(MachineTest, DacWritesStepThroughComponentsAndEntriesAndReadBack) {
  // Three entries from 254, across the wrap to 0; values keep their low six bits.
  m.Out(pc::DAC_WRITE_INDEX, 254);
  const std::uint8_t written[9] = {1, 2, 3, 0xFF, 0x40, 0x7F, 61, 62, 63};
  for (std::uint8_t value : written) m.Out(pc::DAC_DATA, value);
  const std::uint8_t kept[9] = {1, 2, 3, 63, 0, 63, 61, 62, 63};

  EXPECT_EQ(m.Dac()[254 * 3 + 0], 1);
  EXPECT_EQ(m.Dac()[255 * 3 + 1], 0);
  EXPECT_EQ(m.Dac()[0 * 3 + 2], 63);
  EXPECT_EQ(m.In(pc::DAC_WRITE_INDEX), 1);

  m.Out(pc::DAC_READ_INDEX, 254);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m.In(pc::DAC_DATA), kept[i]) << "component " << i;
}

TEST_F(MachineTest, DacReadAndWriteIndexesAreApart) {
  m.Out(pc::DAC_WRITE_INDEX, 20);
  for (std::uint8_t value : {7, 8, 9}) m.Out(pc::DAC_DATA, value);

  // Reads from entry 20 interleaved with writes to entry 10: neither disturbs the other.
  m.Out(pc::DAC_READ_INDEX, 20);
  m.Out(pc::DAC_WRITE_INDEX, 10);
  m.Out(pc::DAC_DATA, 31);
  EXPECT_EQ(m.In(pc::DAC_DATA), 7);
  m.Out(pc::DAC_DATA, 32);
  EXPECT_EQ(m.In(pc::DAC_DATA), 8);
  m.Out(pc::DAC_DATA, 33);
  EXPECT_EQ(m.In(pc::DAC_DATA), 9);

  EXPECT_EQ(m.Dac()[30], 31);
  EXPECT_EQ(m.Dac()[31], 32);
  EXPECT_EQ(m.Dac()[32], 33);
  EXPECT_EQ(m.In(pc::DAC_WRITE_INDEX), 11);
  EXPECT_EQ(m.In(pc::DAC_DATA), 0);  // the read index went on to entry 21 by itself
}

TEST_F(MachineTest, SelectingAnEntryStartsAgainAtRed) {
  m.Out(pc::DAC_WRITE_INDEX, 5);
  m.Out(pc::DAC_DATA, 50);
  m.Out(pc::DAC_DATA, 51);
  m.Out(pc::DAC_WRITE_INDEX, 5);
  for (std::uint8_t value : {1, 2, 3}) m.Out(pc::DAC_DATA, value);
  EXPECT_EQ(m.Dac()[15], 1);
  EXPECT_EQ(m.Dac()[16], 2);
  EXPECT_EQ(m.Dac()[17], 3);
  EXPECT_EQ(m.Dac()[18], 0);

  m.Out(pc::DAC_READ_INDEX, 5);
  (void)m.In(pc::DAC_DATA);
  m.Out(pc::DAC_READ_INDEX, 5);
  EXPECT_EQ(m.In(pc::DAC_DATA), 1);
}

TEST_F(MachineTest, PortsNobodyAnswersReadAllOnesAndIgnoreWrites) {
  m.Out(0x3C0, 0x12);
  m.Out(0x3D4, 0x34);
  EXPECT_EQ(m.In(0x3C0), 0xFF);
  EXPECT_EQ(m.In(0x60), 0xFF);
  for (int i = 0; i < pc::DAC_BYTES; ++i) ASSERT_EQ(m.Dac()[i], 0);
}

// ---- Input Status 1 ----

TEST_F(MachineTest, RetraceBitFollowsTheModelledFrame) {
  double now = 0;
  m.SetMonotonicClock([&] { return now; });
  // Status at the middle of `line` of frame `frame`, 449 lines a frame.
  const auto status_at = [&](double frame, int line) {
    now = (frame + (line + 0.5) / 449.0) / pc::REFRESH_HZ;
    return m.In(pc::INPUT_STATUS_1);
  };
  const struct {
    int line;
    std::uint8_t status;  // bit 3 vertical retrace, bit 0 display not drawing
  } cases[] = {{0, 0x00}, {200, 0x00}, {399, 0x00}, {400, 0x01}, {411, 0x01},
               {412, 0x09}, {413, 0x09}, {414, 0x01}, {448, 0x01}};
  for (double frame : {0.0, 1.0, 70.0, 7001.0}) {
    for (const auto& c : cases) {
      EXPECT_EQ(status_at(frame, c.line), c.status) << "frame " << frame << ", line " << c.line;
    }
  }

  // Two lines of retrace per frame, and only one run of them.
  int retrace_lines = 0, runs = 0;
  bool was = false;
  for (int line = 0; line < 449; ++line) {
    const bool in = status_at(3, line) & pc::STATUS_VERTICAL_RETRACE;
    retrace_lines += in;
    runs += in && !was;
    was = in;
  }
  EXPECT_EQ(retrace_lines, 2);
  EXPECT_EQ(runs, 1);
}

// ---- BIOS video ----

// SHA-256 of `bytes`, to pin the default colour table as a whole.
std::string Sha256(const std::uint8_t* bytes, std::size_t size) {
  static constexpr std::uint32_t K[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
      0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
      0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
      0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
      0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
      0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
      0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
  std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::vector<std::uint8_t> message(bytes, bytes + size);
  message.push_back(0x80);
  while (message.size() % 64 != 56) message.push_back(0);
  for (int shift = 56; shift >= 0; shift -= 8) message.push_back(static_cast<std::uint8_t>(std::uint64_t{size} * 8 >> shift));
  const auto rotr = [](std::uint32_t x, int n) { return x >> n | x << (32 - n); };
  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      const std::uint8_t* p = &message[block + i * 4];
      w[i] = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    }
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
      const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      k = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    const std::uint32_t add[8] = {a, b, c, d, e, f, g, k};
    for (int i = 0; i < 8; ++i) h[i] += add[i];
  }
  std::string hex;
  for (std::uint32_t word : h) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", word);
    hex += part;
  }
  return hex;
}

TEST(Sha256, KnownDigest) {
  EXPECT_EQ(Sha256(reinterpret_cast<const std::uint8_t*>("abc"), 3),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(MachineTest, Mode13hClearsTheWholeSegmentAndLoadsTheDefaultColours) {
  std::uint8_t* segment = m.FrameSegment();
  std::fill_n(segment, 65536, std::uint8_t{0xAB});
  m.Out(pc::DAC_WRITE_INDEX, 0);
  for (int i = 0; i < pc::DAC_BYTES; ++i) m.Out(pc::DAC_DATA, 33);
  pc::Printf("title");

  m.VideoInterrupt(0x0013);

  EXPECT_EQ(m.FrameSegment(), segment);
  EXPECT_EQ(std::count(segment, segment + 65536, 0), 65536);
  EXPECT_EQ(Sha256(m.Dac(), pc::DAC_BYTES), "58d253e8f2d9b14a7dc486f5f4f04295d4c66ad04e00f3e16ce7580dfc50e6a4");
  EXPECT_EQ(m.Mode(), pc::MODE_13H);
  EXPECT_EQ(m.CursorRow(), 0);
  EXPECT_EQ(m.CursorColumn(), 0);
  EXPECT_EQ(host.modes, std::vector<std::uint8_t>{0x13});
}

TEST_F(MachineTest, TextModeBlanksTheScreenAndKeepsTheColours) {
  m.VideoInterrupt(0x0013);
  m.Out(pc::DAC_WRITE_INDEX, 1);
  m.Out(pc::DAC_DATA, 5);
  m.VideoInterrupt(0x0003);
  pc::Printf("Hello\nthere");
  std::array<std::uint8_t, pc::DAC_BYTES> dac;
  std::copy_n(m.Dac(), pc::DAC_BYTES, dac.begin());

  m.VideoInterrupt(0x0003);

  for (int row = 0; row < pc::TEXT_ROWS; ++row) {
    for (int column = 0; column < pc::TEXT_COLUMNS; ++column) {
      ASSERT_EQ(m.TextCell(row, column), 0x0720) << row << "," << column;
    }
  }
  EXPECT_EQ(m.CursorRow(), 0);
  EXPECT_EQ(m.CursorColumn(), 0);
  EXPECT_TRUE(std::equal(dac.begin(), dac.end(), m.Dac()));
  EXPECT_EQ(host.modes, (std::vector<std::uint8_t>{0x13, 0x03, 0x03}));
}

TEST_F(MachineTest, OtherFunctionsAndModesChangeNothing) {
  pc::Printf("keep");
  m.FrameSegment()[0] = 9;
  for (std::uint16_t ax : {0x0113, 0x0E41, 0x0012, 0x0093, 0x0000}) m.VideoInterrupt(ax);
  EXPECT_EQ(m.Mode(), pc::MODE_TEXT);
  EXPECT_EQ(TextRow(0), "keep");
  EXPECT_EQ(m.CursorColumn(), 4);
  EXPECT_EQ(m.FrameSegment()[0], 9);
  EXPECT_TRUE(host.modes.empty());
}

// ---- Teletype in text mode ----

TEST_F(MachineTest, TextLinesAndControlCodes) {
  const struct {
    const char* name;
    std::vector<std::string> prints;
    std::vector<std::string> rows;
    int cursor_row, cursor_column;
  } cases[] = {
      {"newline is CR LF", {"ab\n", "cd"}, {"ab", "cd"}, 1, 2},
      {"carriage return", {"abc\rX"}, {"Xbc"}, 0, 1},
      {"backspace", {"ab\bX\r\b"}, {"aX"}, 0, 0},
      {"tab to multiples of 8", {"a\tb\t\tc"}, {"a       b               c"}, 0, 25},
      {"bell shows nothing", {"a\ab"}, {"ab"}, 0, 2},
      {"80 characters fill the row", {std::string(80, 'x'), "next"}, {std::string(80, 'x'), "next"}, 1, 4},
      {"79 and a newline end the row", {std::string(79, 'y') + "\n", "z"}, {std::string(79, 'y'), "z"}, 1, 1},
      {"80 and a newline leave a blank row", {std::string(80, 'w') + "\n", "v"}, {std::string(80, 'w'), "", "v"}, 2, 1},
      {"tab past the last column", {std::string(78, '-') + "\tq"}, {std::string(78, '-'), "q"}, 1, 1},
  };
  for (const auto& c : cases) {
    m.VideoInterrupt(0x0003);
    for (const auto& text : c.prints) m.ConsoleWrite(text);
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      EXPECT_EQ(TextRow(static_cast<int>(row)), c.rows[row]) << c.name << ", row " << row;
    }
    EXPECT_EQ(TextRow(static_cast<int>(c.rows.size())), "") << c.name;
    EXPECT_EQ(m.CursorRow(), c.cursor_row) << c.name;
    EXPECT_EQ(m.CursorColumn(), c.cursor_column) << c.name;
  }
}

TEST_F(MachineTest, TextKeepsCodePage437BytesWithTheGreyAttribute) {
  pc::Printf("%s\n", std::string(3, '\xC4').c_str());
  EXPECT_EQ(m.TextCell(0, 0), 0x07C4);
  EXPECT_EQ(m.TextCell(0, 2), 0x07C4);
  EXPECT_EQ(m.TextCell(0, 3), 0x0720);
  EXPECT_EQ(host.console, std::vector<std::string>{"\xC4\xC4\xC4\n"});
}

TEST_F(MachineTest, TextScrollsUpPastTheLastRow) {
  for (int i = 0; i < 25; ++i) pc::Printf("line %d\n", i);
  EXPECT_EQ(TextRow(0), "line 1");
  EXPECT_EQ(TextRow(23), "line 24");
  for (int column = 0; column < pc::TEXT_COLUMNS; ++column) ASSERT_EQ(m.TextCell(24, column), 0x0720);
  EXPECT_EQ(m.CursorRow(), 24);
  EXPECT_EQ(m.CursorColumn(), 0);

  // Filling the bottom row scrolls at once.
  pc::Printf("%s", std::string(80, 'e').c_str());
  EXPECT_EQ(TextRow(22), "line 24");
  EXPECT_EQ(TextRow(23), std::string(80, 'e'));
  EXPECT_EQ(TextRow(24), "");
  EXPECT_EQ(m.CursorRow(), 24);
}

// ---- Teletype in mode 13h ----

// True if the 8 x 8 cell at pixel (x, y) shows `code` in colour 7 on colour 0.
::testing::AssertionResult ShowsGlyph(const std::uint8_t* frame, int x, int y, std::uint8_t code) {
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const std::uint8_t want = (pc::FONT_8X8[code][row] & (0x80 >> column)) ? 7 : 0;
      const std::uint8_t got = frame[(y + row) * 320 + x + column];
      if (got != want) {
        return ::testing::AssertionFailure() << "pixel (" << x + column << ", " << y + row << ") is " << int{got}
                                             << ", not " << int{want};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(MachineTest, GraphicsTextDrawsGlyphsOverWhatIsThere) {
  m.VideoInterrupt(0x0013);
  std::uint8_t* frame = m.FrameSegment();
  std::fill_n(frame, pc::FRAME_BYTES, std::uint8_t{0x55});
  pc::Printf("Or");
  EXPECT_TRUE(ShowsGlyph(frame, 0, 0, 'O'));
  EXPECT_TRUE(ShowsGlyph(frame, 8, 0, 'r'));
  EXPECT_EQ(frame[16], 0x55);        // the next cell is untouched
  EXPECT_EQ(frame[8 * 320], 0x55);   // so is the row of cells below
  EXPECT_EQ(m.CursorColumn(), 2);
  EXPECT_EQ(m.Mode(), pc::MODE_13H);  // text output does not leave the mode
}

TEST_F(MachineTest, GraphicsTextWrapsAtFortyColumns) {
  m.VideoInterrupt(0x0013);
  pc::Printf("%s", std::string(40, 'a').c_str());
  EXPECT_EQ(m.CursorRow(), 1);
  EXPECT_EQ(m.CursorColumn(), 0);
  pc::Printf("b");
  EXPECT_TRUE(ShowsGlyph(m.FrameSegment(), 312, 0, 'a'));
  EXPECT_TRUE(ShowsGlyph(m.FrameSegment(), 0, 8, 'b'));
}

TEST_F(MachineTest, GraphicsTextScrollsTheFrameUpOneCellRow) {
  m.VideoInterrupt(0x0013);
  std::uint8_t* frame = m.FrameSegment();
  for (int y = 0; y < 200; ++y) std::fill_n(frame + y * 320, 320, static_cast<std::uint8_t>(y + 1));
  frame[pc::FRAME_BYTES] = 0xEE;  // beyond the visible frame: not part of the screen
  pc::Printf("%s", std::string(25, '\n').c_str());
  for (int y = 0; y < 200; ++y) {
    const std::uint8_t want = y < 192 ? static_cast<std::uint8_t>(y + 9) : 0;
    ASSERT_EQ(frame[y * 320], want) << "row " << y;
    ASSERT_EQ(frame[y * 320 + 319], want) << "row " << y;
  }
  EXPECT_EQ(frame[pc::FRAME_BYTES], 0xEE);
  EXPECT_EQ(m.CursorRow(), 24);
}

// ---- Keys and breaks ----

TEST_F(MachineTest, KeysComeInTheOrderTheyWereTyped) {
  for (int code : {int{'a'}, 0, 72, 13}) m.PushKey(static_cast<std::uint8_t>(code));
  m.EndInput();  // a lost key then reads as 13, not as a wait for ever
  EXPECT_EQ(m.ReadKey(), 'a');
  EXPECT_EQ(m.ReadKey(), 0);
  EXPECT_EQ(m.ReadKey(), 72);
  EXPECT_EQ(pc::ReadKey(), 13);
  EXPECT_EQ(host.key_waits, 4);
}

TEST_F(MachineTest, AfterInputEndsTheQueuedKeysComeFirstThenEveryWaitPasses) {
  m.PushKey('q');
  m.EndInput();
  EXPECT_EQ(m.ReadKey(), 'q');
  EXPECT_EQ(m.ReadKey(), 13);
  EXPECT_EQ(m.ReadKey(), 13);
}

TEST_F(MachineTest, CtrlCAtAKeyWaitIsABreak) {
  m.PushKey('x');
  m.PushKey(3);
  m.PushKey('y');
  EXPECT_EQ(m.ReadKey(), 'x');
  EXPECT_EQ(StatusOf([&] { m.ReadKey(); }), 130);
  EXPECT_TRUE(m.BreakPending());
  EXPECT_EQ(StatusOf([&] { m.Time(); }), 130);  // and it stays ended
}

TEST_F(MachineTest, ABreakEndsTheProgramAtItsNextCallWithTheFirstStatus) {
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"In", [&] { m.In(pc::INPUT_STATUS_1); }},
      {"Out", [&] { m.Out(pc::DAC_DATA, 1); }},
      {"VideoInterrupt", [&] { m.VideoInterrupt(0x0013); }},
      {"ConsoleWrite", [&] { pc::Printf("never shown"); }},
      {"Time", [&] { pc::Time(); }},
      {"ReadKey with keys queued", [&] { m.ReadKey(); }},
  };
  for (const auto& [name, call] : calls) {
    m.Reset();
    m.Attach(&host);
    host.console.clear();
    m.PushKey('k');
    m.Break(143);
    m.Break(129);
    EXPECT_EQ(StatusOf(call), 143) << name;
    EXPECT_TRUE(host.console.empty()) << name;
    EXPECT_EQ(m.Mode(), pc::MODE_TEXT) << name;
  }
}

TEST_F(MachineTest, BreakFromAnotherThreadEndsABlockedKeyWait) {
  std::promise<void> waiting;
  host.on_key_wait = [&] { waiting.set_value(); };
  std::thread other([&, future = waiting.get_future()]() mutable {
    future.wait();
    m.Break(143);
  });
  EXPECT_EQ(StatusOf([&] { m.ReadKey(); }), 143);
  other.join();
}

TEST_F(MachineTest, KeyFromAnotherThreadEndsABlockedKeyWait) {
  std::promise<void> waiting;
  host.on_key_wait = [&] { waiting.set_value(); };
  std::thread other([&, future = waiting.get_future()]() mutable {
    future.wait();
    m.PushKey('g');
  });
  EXPECT_EQ(m.ReadKey(), 'g');
  other.join();
}

// ---- Snapshots ----

TEST_F(MachineTest, ARequestedSnapshotIsTakenAtTheNextCall) {
  pc::ScreenState shot;
  std::uint64_t serial = 0;
  m.VideoInterrupt(0x0013);
  m.FrameSegment()[321] = 42;
  m.RequestSnapshot();
  EXPECT_FALSE(m.LatestSnapshot(shot, &serial));  // nothing is copied off the program's thread

  m.FrameSegment()[322] = 43;
  (void)pc::Time();
  ASSERT_TRUE(m.LatestSnapshot(shot, &serial));
  EXPECT_EQ(serial, 1u);
  EXPECT_EQ(shot.mode, pc::MODE_13H);
  EXPECT_EQ(shot.frame[321], 42);
  EXPECT_EQ(shot.frame[322], 43);
  EXPECT_EQ(shot.dac[7 * 3], 42);

  // Without another request, later calls copy nothing.
  m.FrameSegment()[323] = 44;
  (void)m.In(pc::INPUT_STATUS_1);
  EXPECT_FALSE(m.LatestSnapshot(shot, &serial));
  EXPECT_FALSE(m.WaitSnapshot(serial, 0));
}

TEST_F(MachineTest, EveryKeyWaitPublishesWhatItShows) {
  pc::ScreenState shot;
  std::uint64_t serial = 0;
  pc::Printf("Take a look");
  m.PushKey(' ');
  m.PushKey(' ');
  m.ReadKey();
  ASSERT_TRUE(m.LatestSnapshot(shot, &serial));
  EXPECT_EQ(shot.text[0], 0x0754);  // 'T'
  EXPECT_EQ(shot.cursor_column, 11);
  EXPECT_EQ(host.key_wait_first_cell, 0x0754);

  pc::Printf("\rM");
  m.ReadKey();
  ASSERT_TRUE(m.LatestSnapshot(shot, &serial));
  EXPECT_EQ(serial, 2u);
  EXPECT_EQ(shot.text[0], 0x074D);
}

TEST_F(MachineTest, ASnapshotRequestedDuringAKeyWaitIsServed) {
  std::promise<void> waiting;
  host.on_key_wait = [&] { waiting.set_value(); };
  bool served = false;
  std::thread front_end([&, future = waiting.get_future()]() mutable {
    future.wait();
    std::uint64_t serial = 0;
    pc::ScreenState shot;
    m.LatestSnapshot(shot, &serial);
    m.RequestSnapshot();
    served = m.WaitSnapshot(serial, 10000);
    m.PushKey('k');
  });
  EXPECT_EQ(m.ReadKey(), 'k');
  front_end.join();
  EXPECT_TRUE(served);
}

// ---- Clock and rand ----

TEST_F(MachineTest, TimeReadsTheCalendarClock) {
  // Left alone, it is the host's calendar clock: seconds since the epoch, date and all.
  const auto before = static_cast<std::uint32_t>(std::time(nullptr));
  const std::uint32_t read = pc::Time();
  EXPECT_GE(read, before);
  EXPECT_LE(read, static_cast<std::uint32_t>(std::time(nullptr)));

  std::uint32_t now = 0xFFFFFFFE;
  m.SetCalendarClock([&] { return now++; });
  EXPECT_EQ(pc::Time(), 0xFFFFFFFEu);
  EXPECT_EQ(pc::Time(), 0xFFFFFFFFu);
}

TEST_F(MachineTest, RandGivesTheFirstTriangleAndRestartsOnReset) {
  const int moduli[7] = {319, 199, 319, 199, 319, 199, 256};
  const int expected[7] = {41, 159, 273, 33, 29, 3, 214};
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pc::Rand() % moduli[i], expected[i]) << "value " << i;
    m.Reset();
  }
  int highest = 0;
  for (int i = 0; i < 100000; ++i) highest = std::max(highest, pc::Rand());
  EXPECT_EQ(highest, 32767);
}

// ---- Power on ----

TEST_F(MachineTest, ResetLeavesNothingOfTheLastRun) {
  m.VideoInterrupt(0x0013);
  pc::Printf("x");
  m.PushKey('k');
  m.Break(2);
  m.SetCalendarClock([] { return 5u; });
  m.SetMonotonicClock([] { return (412.5 / 449) / pc::REFRESH_HZ; });
  (void)pc::Rand();

  m.Reset();

  EXPECT_EQ(m.Mode(), pc::MODE_TEXT);
  EXPECT_EQ(m.TextCell(0, 0), 0x0720);
  EXPECT_EQ(std::count(m.FrameSegment(), m.FrameSegment() + 65536, 0), 65536);
  EXPECT_EQ(std::count(m.Dac(), m.Dac() + pc::DAC_BYTES, 0), pc::DAC_BYTES);
  EXPECT_FALSE(m.BreakPending());
  EXPECT_NE(m.Time(), 5u);
  EXPECT_EQ(pc::Rand(), 41);
  pc::Printf("unseen");
  EXPECT_EQ(host.console, std::vector<std::string>{"x"});  // the host was detached
  m.EndInput();
  EXPECT_EQ(m.ReadKey(), 13);  // the queued key went with the last run
}

// ---- The runtime's printf ----

TEST_F(MachineTest, PrintfFormatsAnyLengthAndCountsLikePrintf) {
  EXPECT_EQ(pc::Printf("That's %d polygons", 1234), 20);
  const std::string long_text(1000, 'p');
  EXPECT_EQ(pc::Printf("%s!", long_text.c_str()), 1001);
  ASSERT_EQ(host.console.size(), 2u);
  EXPECT_EQ(host.console[0], "That's 1234 polygons");
  EXPECT_EQ(host.console[1], long_text + "!");
}

}  // namespace
