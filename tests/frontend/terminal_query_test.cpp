// The terminal's answer to the device attributes request: whether it says
// sixels, and what was typed around the answer.

#include "frontend/terminal/terminal_query.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

// Two pipes in place of a terminal in raw mode: what the test sends is what
// the terminal answers or was typed on it; Asked is what was asked of it.
struct FakeTerminal {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  FakeTerminal() {
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC | O_NONBLOCK), 0);
  }
  ~FakeTerminal() {
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
  }
  void Send(const std::string& bytes) { ASSERT_EQ(write(in[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  std::string Asked() {
    char buffer[64];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, n) : std::string();
  }
  std::string Unread() {
    fcntl(in[0], F_SETFL, O_NONBLOCK);
    char buffer[64];
    const ssize_t n = read(in[0], buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, n) : std::string();
  }
};

struct Case {
  const char* name;
  std::string sent;  // by the terminal, all before the question is read
  bool sixels;
  std::vector<KeyInput> typed;  // handed to the key reader
  std::string left;             // still unread afterwards
  bool cut = false;             // an answer begun, its rest still to come
};

TEST(AnswersWithSixels, ReadsAttributeFourAndKeepsWhatWasTyped) {
  const auto a = KeyInput::Code('a'), b = KeyInput::Code('b');
  const Case cases[] = {
      {"a VT340's answer", "\x1b[?63;1;2;4;6c", true, {}, ""},
      {"four last", "\x1b[?62;4c", true, {}, ""},
      {"no four", "\x1b[?64;1;2;6;9;15;18;21;22c", false, {}, ""},
      {"fourteen is not four", "\x1b[?64;14;44c", false, {}, ""},
      {"keys typed before the answer", "ab\x1b[?62;4c", true, {a, b}, ""},
      {"an arrow typed before it", "\x1b[A\x1b[?62;4c", true, {KeyInput::Of(Key::Up)}, ""},
      {"keys after it stay for the key reader", "\x1b[?62;4cab", true, {}, "ab"},
      {"no answer, keys typed", "ab", false, {a, b}, ""},
      {"no answer at all", "", false, {}, ""},
      {"an answer cut off is not typed", "a\x1b[?62;4", false, {a}, "", true},
      {"nor an answer's first bytes", "a\x1b[", false, {a}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTerminal terminal;
    terminal.Send(c.sent);
    std::vector<KeyInput> typed;
    bool cut = !c.cut;
    EXPECT_EQ(AnswersWithSixels(terminal.in[0], terminal.out[1], typed, cut), c.sixels);
    EXPECT_EQ(terminal.Asked(), "\x1b[c");
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(cut, c.cut);
    EXPECT_EQ(terminal.Unread(), c.left);
  }
}

TEST(SameTerminal, TellsOneTerminalByTheDeviceNotTheDescriptor) {
  int master[2], slave[2];
  ASSERT_EQ(openpty(&master[0], &slave[0], nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(openpty(&master[1], &slave[1], nullptr, nullptr, nullptr), 0);
  const int again = open(ttyname(slave[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(again, 0);
  EXPECT_TRUE(SameTerminal(slave[0], again));
  EXPECT_FALSE(SameTerminal(slave[0], slave[1]));
  FakeTerminal pipes;
  EXPECT_FALSE(SameTerminal(pipes.in[0], pipes.in[0]));
  for (int fd : {master[0], master[1], slave[0], slave[1], again}) close(fd);
}

}  // namespace
}  // namespace frontend
