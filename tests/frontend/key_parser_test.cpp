// Terminal bytes into keys, and keys into the DOS codes the program reads.

#include "frontend/io/key_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace frontend {
namespace {

// The DOS codes a run of input adds up to, in order; F12 adds "F12" since it
// types nothing of its own.
std::vector<int> Codes(const std::vector<KeyInput>& inputs) {
  std::vector<int> codes;
  for (const KeyInput& input : inputs) {
    if (!input.is_key) {
      codes.push_back(input.code);
    } else if (input.key == Key::F12) {
      codes.push_back(-12);
    } else {
      for (std::uint8_t code : DosCodes(input.key)) codes.push_back(code);
    }
  }
  return codes;
}

std::vector<int> Parse(const std::string& bytes, bool pause_after = false) {
  KeyParser parser;
  std::vector<KeyInput> out;
  parser.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, out);
  if (pause_after) parser.Flush(out);
  return Codes(out);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<int> codes;
};

// The case by its name and the bytes typed, with the unprintable ones as \xNN.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ": ";
  for (const unsigned char byte : c.bytes) {
    if (byte > ' ' && byte < 0x7F) {
      *os << byte;
    } else {
      static const char HEX[] = "0123456789abcdef";
      *os << "\\x" << HEX[byte >> 4] << HEX[byte & 15];
    }
  }
}

class KeyParserTest : public testing::TestWithParam<Case> {};

TEST_P(KeyParserTest, GivesDosCodes) { EXPECT_EQ(Parse(GetParam().bytes), GetParam().codes) << GetParam().name; }

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyParserTest,
    testing::Values(
        Case{"Plain", "a Z1", {'a', ' ', 'Z', '1'}}, Case{"EnterAsCrOrLf", "\r\n", {13, 13}},
        Case{"DelIsBackspace", "\x7f", {8}}, Case{"TabAndCtrlCPassThrough", "\t\x03", {9, 3}},
        Case{"CsiCursorKeys", "\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}},
        Case{"CsiHomeEnd", "\x1b[H\x1b[F", {0, 71, 0, 79}},
        Case{"Ss3Keys", "\x1bOA\x1bOH\x1bOP\x1bOS", {0, 72, 0, 71, 0, 59, 0, 62}},
        Case{"ModifiedCursorKey", "\x1b[1;5A\x1b[1;2D", {0, 72, 0, 75}},
        Case{"ModifiedFunctionKeys", "\x1b[1;2P\x1b[15;5~", {0, 59, 0, 63}},
        Case{"TildeKeys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[1~\x1b[4~", {0, 82, 0, 83, 0, 73, 0, 81, 0, 71, 0, 79}},
        Case{"FunctionKeysF5ToF11", "\x1b[15~\x1b[17~\x1b[21~\x1b[23~", {0, 63, 0, 64, 0, 68, 0, 133}},
        Case{"F12TypesNothing", "\x1b[24~x", {-12, 'x'}}, Case{"LinuxConsoleF1", "\x1b[[A\x1b[[E", {0, 59, 0, 63}},
        Case{"AltLetterIsEscThenLetter",
             "\x1b"
             "a",
             {27, 'a'}},
        Case{"EscEscThenSequence", "\x1b\x1b[A", {27, 0, 72}},
        Case{"UnknownAndPrivateDropped", "\x1b[99~\x1b[?1;2c\x1b[Zq", {'q'}},
        // A sequence cut short was typed, not a key: every byte of it comes through.
        Case{"SequenceCutByCtrlCIsTypedThenBreaks", "\x1b[1\x03", {27, '[', '1', 3}},
        Case{"SequenceCutByEnter", "\x1bO\r", {27, 'O', 13}},
        Case{"SequenceCutByEsc", "\x1b[2\x1b[B", {27, '[', '2', 0, 80}},
        Case{"SequenceCutByByteOutsideAscii", "\x1b[\xc3\xa9", {27, '[', 0xC3, 0xA9}},
        Case{"ConsolePrefixCut", "\x1b[[\t", {27, '[', '[', 9}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(KeyParser, LoneEscIsEscAfterThePause) {
  KeyParser parser;
  std::vector<KeyInput> out;
  const std::uint8_t esc = 0x1B;
  parser.Feed({&esc, 1}, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(parser.Pending());
  parser.Flush(out);
  EXPECT_EQ(Codes(out), std::vector<int>{27});
  EXPECT_FALSE(parser.Pending());
}

TEST(KeyParser, UnfinishedSequenceAfterThePauseIsWhatWasTyped) {
  EXPECT_EQ(Parse("\x1b[", true), (std::vector<int>{27, '['}));
  EXPECT_EQ(Parse("\x1bO", true), (std::vector<int>{27, 'O'}));
}

TEST(KeyParser, SequenceSplitAcrossReads) {
  const std::string bytes = "\x1b[15;2~\x1bOB";
  // Every split point, including inside the parameters.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    KeyParser parser;
    std::vector<KeyInput> out;
    auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    parser.Feed({data, cut}, out);
    parser.Feed({data + cut, bytes.size() - cut}, out);
    EXPECT_EQ(Codes(out), (std::vector<int>{0, 63, 0, 80})) << "cut at " << cut;
  }
}

// A sequence that runs on past MAX_SEQUENCE_BYTES is no key: a terminal's
// answer (a device attributes answer of thousands of attributes, from a
// terminal, or a test, that answers at length) is dropped whole, up to its
// final byte, in one read or many, and only what follows it is typed. A
// control byte still cuts it and counts (Ctrl+C is a break), and so does the
// pause, after which the keys typed are keys again.
TEST(KeyParser, RunawaySequenceIsDroppedAndDoesNotSwallowLaterKeys) {
  const std::string answer = "\x1b[?" + std::string(5000, '6') + ";4c";
  const std::string digits(40, '1');
  const Case cases[] = {
      {"a long answer, then a key", answer + "x", {'x'}},
      {"a runaway cut by the next sequence", "\x1b[" + digits + "\x1b[A", {0, 72}},
      {"a runaway cut by Ctrl+C", "\x1b[" + digits + "\x03" + "22", {3, '2', '2'}},
      {"cut by a byte outside ASCII", "\x1b[" + digits + "\xc3\xa9", {0xC3, 0xA9}},
      {"one byte past the longest key", "\x1b[1;" + std::string(MAX_SEQUENCE_BYTES - 4, '0') + "Aq", {'q'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.bytes), c.codes) << c.name;
    // The same, read in pieces as the key reader reads them.
    KeyParser parser;
    std::vector<KeyInput> out;
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    for (std::size_t at = 0; at < c.bytes.size(); at += 256) {
      parser.Feed({data + at, std::min<std::size_t>(256, c.bytes.size() - at)}, out);
    }
    EXPECT_EQ(Codes(out), c.codes) << c.name << ", in pieces";
  }
  // The pause ends the dropping: a key typed after it is a key.
  KeyParser parser;
  std::vector<KeyInput> out;
  const std::string runaway = "\x1b[" + digits;
  parser.Feed({reinterpret_cast<const std::uint8_t*>(runaway.data()), runaway.size()}, out);
  EXPECT_TRUE(parser.Pending());
  parser.Flush(out);
  const std::uint8_t five = '5';
  parser.Feed({&five, 1}, out);
  EXPECT_EQ(Codes(out), std::vector<int>{'5'});
}

TEST(KeyParser, LongestSequenceIsStillAKey) {
  // ESC [ 1 ; then zeros up to MAX_SEQUENCE_BYTES with the final A: Up.
  const std::string longest = "\x1b[1;" + std::string(MAX_SEQUENCE_BYTES - 5, '0') + "A";
  ASSERT_EQ(longest.size(), MAX_SEQUENCE_BYTES);
  EXPECT_EQ(Parse(longest), (std::vector<int>{0, 72}));
}

// The rest of an answer that the question gave up waiting for is dropped
// when it comes, up to its final byte.
TEST(KeyParser, DroppedSequenceEndsAtItsFinalByte) {
  KeyParser parser;
  parser.DropSequence();
  std::vector<KeyInput> out;
  const std::string rest = "2;4cab";
  parser.Feed({reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size()}, out);
  EXPECT_EQ(Codes(out), (std::vector<int>{'a', 'b'}));
}

}  // namespace
}  // namespace frontend
