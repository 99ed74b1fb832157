// The host options: --help lists what the parser takes and the parser takes
// what --help lists, both from the one table; and how arguments are read.

#include "app/options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

// Parses `words` as the arguments after the command's name.
std::string Parse(std::vector<std::string> words, Settings& settings) {
  // The pointers lead into the strings of `words`, which this function owns as its by-value
  // parameter, so they stay good until ParseArguments returns. The loop has to go by reference: a
  // copy of each word would be gone before the call.
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  return ParseArguments(arguments, settings);
}

// For tests that look only at the error: the settings start at their defaults and are dropped.
std::string Parse(std::vector<std::string> words) {
  Settings settings;
  return Parse(std::move(words), settings);
}

const std::string HELP = Help("vgapoly", "Draws triangles.\n");

// A value the option takes, for the help's placeholder: a number for N, else any word.
std::string Sample(const std::string& placeholder) { return placeholder == "N" ? "2" : "value"; }

// Builds every spelling of an option from its table entry, looks for it in the help and then
// parses it.
TEST(OptionsTest, EveryOptionInTheTableIsListedAndTaken) {
  for (const Option& option : HostOptions()) {
    SCOPED_TRACE(option.name);
    // Each entry is a whole command line, parsed by itself at the end of the loop with fresh
    // settings, so no spelling leans on another.
    std::vector<std::vector<std::string>> ways;
    // Choices are looked at before the placeholder, since an option that has them is listed once
    // per choice, as name=value.
    if (option.choices != nullptr) {
      for (const Choice& choice : option.choices()) {
        const std::string listed = std::string(option.name) + "=" + choice.value;
        // The spaces on both sides make the match exact: a choice that is only the beginning of
        // another, as "a" is of "auto", would not be found in the longer one's line.
        EXPECT_NE(HELP.find("  " + listed + " "), std::string::npos) << listed;
        ways.push_back({listed});
        ways.push_back({option.name, choice.value});
      }
      // With no choices the loop above would check nothing and the test would pass.
      EXPECT_FALSE(option.choices().empty());
    } else if (option.argument != nullptr) {
      const std::string listed = std::string(option.name) + " " + option.argument;
      EXPECT_NE(HELP.find(listed + " "), std::string::npos) << listed;
      ways.push_back({option.name, Sample(option.argument)});
      // The help shows only the form with a space, but the parser has to take the one with = too.
      ways.push_back({std::string(option.name) + "=" + Sample(option.argument)});
    } else {
      EXPECT_NE(HELP.find(std::string(option.name) + " "), std::string::npos);
      ways.push_back({option.name});
    }
    if (option.alias != nullptr) {
      EXPECT_NE(HELP.find(std::string(option.alias) + ", " + option.name), std::string::npos);
      // The alias is tried without a value, which suits a switch, as -h is for --help.
      ways.push_back({option.alias});
    }
    for (const auto& words : ways) EXPECT_EQ(Parse(words), "") << words[0];
  }
}

// Read the other way: each spelling at the start of a line of the help's
// options, with a value where it shows one, is taken.
TEST(OptionsTest, EverySpellingTheHelpListsIsTaken) {
  // Only the text from "Options:" up to "Keys:" is read; the second argument is a length, hence
  // the subtraction. If "Options:" were missing, substr would throw and the test would fail.
  std::istringstream lines(HELP.substr(HELP.find("Options:\n"), HELP.find("Keys:\n") - HELP.find("Options:\n")));
  std::string line;
  int listed = 0;
  while (std::getline(lines, line)) {
    if (!line.starts_with("  -")) continue;
    // The search starts after the indent, and the next two spaces end the left column. In "  -h,
    // --help  Text" they are found at 12, and 12 - 2 gives the 10 characters of "-h, --help".
    std::string left = line.substr(2, line.find("  ", 2) - 2);  // "-h, --help", "--capture DIR"
    // Takes off the spellings before a comma one by one: in "-h, --help" the comma is at 2, "-h"
    // is parsed, and erasing 4 characters leaves "--help" for the code below. The condition sets
    // `comma` before the body reads it.
    for (std::size_t comma; (comma = left.find(", ")) != std::string::npos; left.erase(0, comma + 2)) {
      EXPECT_EQ(Parse({left.substr(0, comma)}), "") << line;
      ++listed;
    }
    std::vector<std::string> words;
    std::istringstream split(left);
    // The first word is the option itself; what follows is a placeholder and is swapped for a
    // value, so "--capture DIR" becomes "--capture value".
    for (std::string word; split >> word;) words.push_back(words.empty() ? word : Sample(word));
    EXPECT_EQ(Parse(words), "") << line;
    ++listed;
  }
  // Keeps the test from passing when the loop recognised no lines. There may be more spellings
  // than options, as aliases and choices count separately.
  EXPECT_GE(listed, static_cast<int>(HostOptions().size()));
}

// A command's own options, as vgapoly-steps has --corners: listed in its
// help before the host's, read in both spellings beside them, what their
// own reading finds wrong passed on; no other command takes them.
TEST(OptionsTest, ACommandsOwnOptionsAreListedAndTaken) {
  static std::string taken;
  const Option own[] = {{"--corners", nullptr, "LIST", "the corners to walk first", nullptr,
                         [](const std::string& value, Settings&) -> std::string {
                           if (value == "bad") return "--corners: no corner";
                           taken = value;
                           return {};
                         }}};
  const std::string help = Help("vgapoly-steps", "Walks.\n", own);
  ASSERT_NE(help.find("  --corners LIST  "), std::string::npos) << help;
  EXPECT_LT(help.find("  --corners LIST"), help.find("  --display=auto")) << help;
  const auto parse = [&](std::vector<std::string> words, Settings& settings) {
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    return ParseArguments(arguments, settings, own);
  };
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"--corners", "1,2 3,4"}, {"--corners=1,2 3,4"}, {"--display=none", "--corners", "1,2 3,4"}}) {
    Settings settings;
    taken.clear();
    EXPECT_EQ(parse(words, settings), "") << words[0];
    EXPECT_EQ(taken, "1,2 3,4") << words[0];
  }
  Settings settings;
  EXPECT_EQ(parse({"--corners=1,2", "--display=none"}, settings), "");
  EXPECT_EQ(settings.front_end.display, "none");
  EXPECT_EQ(parse({"--corners=bad"}, settings), "--corners: no corner");
  EXPECT_EQ(parse({"--corners"}, settings), "--corners needs a value (try --help)");
  EXPECT_EQ(Parse({"--corners=1,2"}), "unknown option '--corners=1,2' (try --help)");
  EXPECT_EQ(HELP.find("--corners"), std::string::npos);
}

// The cases below fill this by position, so the order of the fields matters; those left off the
// end keep the defaults given here.
struct ParseCase {
  // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  std::vector<std::string> words;
  std::string error;             // how the error line begins; empty when the words are good
  std::string display = "auto";  // else, what they set
  std::string capture_dir = "";
  bool help = false;
  bool fullscreen = false;
  int scale = 0;
  bool version = false;
};

// `text` in double quotes, with what is not printable ASCII as \xNN, so a
// case's value stays on its line however odd its bytes.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  // Unsigned, because a byte from 0x80 up could be negative as a plain char and would then index
  // HEX out of bounds.
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += {'\\', static_cast<char>(c)};
    } else if (c >= ' ' && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      static const char HEX[] = "0123456789abcdef";
      // The high four bits, then the low: 0x9B gives 9 and 11, written \x9b.
      out += {'\\', 'x', HEX[c >> 4], HEX[c & 15]};
    }
  }
  return out + "\"";
}

// The words as typed, then the error or the settings they should give.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << "words";
  // GoogleTest finds PrintTo by its name and argument type when it prints a case.
  for (const std::string& word : c.words) *os << " " << Quoted(word);
  if (c.words.empty()) *os << " (none)";
  if (!c.error.empty()) {
    *os << " fail with " << Quoted(c.error);
    return;
  }
  *os << " give display " << c.display << ", capture " << Quoted(c.capture_dir) << ", scale " << c.scale
      << (c.fullscreen ? ", fullscreen" : "") << (c.help ? ", help" : "") << (c.version ? ", version" : "");
}

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheWordsAsTheTableSays) {
  const ParseCase& c = GetParam();
  Settings settings;
  const std::string error = Parse(c.words, settings);
  if (!c.error.empty()) {
    // Only the beginning is compared, so a case may stop before a part it does not pin down, such
    // as the list of displays. Words wrongly accepted give an empty error, which fails here.
    EXPECT_TRUE(error.starts_with(c.error)) << error;
    return;
  }
  EXPECT_EQ(error, "");
  EXPECT_EQ(settings.front_end.display, c.display);
  EXPECT_EQ(settings.front_end.capture_dir, c.capture_dir);
  EXPECT_EQ(settings.help, c.help);
  EXPECT_EQ(settings.front_end.fullscreen, c.fullscreen);
  EXPECT_EQ(settings.front_end.scale, c.scale);
  EXPECT_EQ(settings.version, c.version);
}

// Each case runs as a test of its own, named by the lambda at the end, as in
// Words/ParseTest.ReadsTheWordsAsTheTableSays/Version. The scale is tried on both sides of its
// upper limit: 16 is taken, 17 refused.
INSTANTIATE_TEST_SUITE_P(
    Words, ParseTest,
    testing::Values(
        ParseCase{"NothingIsTheDefaults", {}, "", "auto", "", false},
        ParseCase{"ValueInTheNextWord", {"--display", "none", "--capture", "shots"}, "", "none", "shots", false},
        ParseCase{"TheLastDisplayCounts", {"--display=none", "--display=auto"}, "", "auto", "", false},
        ParseCase{"AWordThatIsNoOption",
                  {"--display=none", "draw"},
                  "unexpected argument 'draw': only options are taken (try --help)"},
        ParseCase{"ADashAlone", {"-"}, "unexpected argument '-'"},
        ParseCase{"AllAfterTheDashesIsAnArgument", {"--", "--frobnicate"}, "unexpected argument '--frobnicate'"},
        ParseCase{"TheDashesAlone", {"--display=none", "--"}, "", "none", "", false},
        // What the user typed comes back with its control characters escaped.
        ParseCase{"EscapesInADisplay", {"--display=\x1b]0;PWNED\a\x1b[2J"}, "unknown display '\\e]0;PWNED\\a\\e[2J' ("},
        ParseCase{"EscapesInAnOption",
                  {"--\x9b\xc2\x9b\t\\\x7f\xc3\xa9"},
                  "unknown option '--\\x9b\\xc2\\x9b\\t\\\\\\x7fé' (try --help)"},
        ParseCase{"EscapesInAScale", {"--scale=\r1"}, "--scale takes a whole number from 1 to 16, not '\\r1'"},
        ParseCase{"HelpBySwitchOrLetter", {"-h"}, "", "auto", "", true},
        ParseCase{"Version", {"--version"}, "", "auto", "", false, false, 0, true},
        ParseCase{"Fullscreen", {"--fullscreen", "--scale=2"}, "", "auto", "", false, true, 2},
        ParseCase{"TheLastOfFullscreenAndWindowCounts",
                  {"--fullscreen", "--window", "--scale", "16"},
                  "",
                  "auto",
                  "",
                  false,
                  false,
                  16},
        ParseCase{"ScaleBelowOne", {"--scale=0"}, "--scale takes a whole number from 1 to 16, not '0'"},
        ParseCase{"ScaleAboveTheLargest", {"--scale=17"}, "--scale takes a whole number from 1 to 16, not '17'"},
        ParseCase{"ScaleNotAWholeNumber", {"--scale", "2.5"}, "--scale takes a whole number from 1 to 16, not '2.5'"},
        ParseCase{"ScaleTooLongToRead", {"--scale=99999999999"}, "--scale takes a whole number"},
        ParseCase{"ScaleSigned", {"--scale=+2"}, "--scale takes a whole number"},
        ParseCase{"UnknownOption", {"--frobnicate"}, "unknown option '--frobnicate' (try --help)"},
        ParseCase{"ASwitchTakesNoValue", {"--help=yes"}, "unknown option '--help=yes' (try --help)"},
        ParseCase{"UnknownDisplay", {"--display=teletype"}, "unknown display 'teletype' (auto, "},
        ParseCase{"NoValueAtTheEnd", {"--capture"}, "--capture needs a value (try --help)"},
        ParseCase{"EmptyCaptureDirectory", {"--capture="}, "--capture needs a directory"},
        ParseCase{"EmptyCaptureDirectoryWord", {"--capture", ""}, "--capture needs a directory"},
        ParseCase{"AnOptionIsNoValue",
                  {"--capture", "--display=none"},
                  "--capture needs a value, and --display=none is an option (write "
                  "--capture=--display=none if it is the value)"},
        ParseCase{"ADashedValueGivenWithItsOption", {"--capture=--shots"}, "", "auto", "--shots", false},
        ParseCase{"OneDashIsAValue", {"--capture", "-shots"}, "", "auto", "-shots", false}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
