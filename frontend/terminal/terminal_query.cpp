#include "frontend/terminal/terminal_query.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/io/key_parser.h"

namespace frontend {

namespace {

// Whether `bytes` end inside a device attributes answer, ESC [ ? with
// attributes and semicolons so far, or are one: then `start` is where it begins.
bool InAnswer(std::string_view bytes, std::size_t& start) {
  start = bytes.rfind('\x1b');
  if (start == std::string_view::npos) return false;
  const std::string_view tail = bytes.substr(start);
  const std::string_view lead = tail.substr(0, 3);
  if (std::string_view("\x1b[?").substr(0, lead.size()) != lead) return false;
  // A tail shorter than three bytes gives npos here, so a lone ESC already counts as a begun
  // answer.
  const std::size_t other = tail.find_first_not_of("0123456789;", 3);
  return other == std::string_view::npos || (other == tail.size() - 1 && tail.back() == 'c');
}

}  // namespace

TermSize QueryTermSize(int fd) {
  TermSize size;
  winsize ws{};
  // Zero columns or rows keep the defaults, since the picture's cell size divides by both.
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
    size.pixel_width = ws.ws_xpixel;
    size.pixel_height = ws.ws_ypixel;
  }
  return size;
}

bool SameTerminal(int a, int b) {
  struct stat sa {
  }, sb{};
  if (!isatty(a) || !isatty(b) || fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) && sa.st_rdev == sb.st_rdev;
}

bool AnswersWithSixels(int in_fd, int out_fd, std::vector<KeyInput>& typed, bool& answer_cut) {
  answer_cut = false;
  constexpr auto ANSWER_TIME = std::chrono::milliseconds(300);
  constexpr auto ANSWER_END_TIME = std::chrono::milliseconds(1000);
  constexpr char ASK[] = "\x1b[c";
  if (write(out_fd, ASK, sizeof ASK - 1) != static_cast<ssize_t>(sizeof ASK - 1)) return false;
  const auto asked = std::chrono::steady_clock::now();
  std::string seen;
  std::size_t start = 0;
  bool answered = false;
  while (!answered) {
    const bool answering = InAnswer(seen, start);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        asked + (answering ? ANSWER_END_TIME : ANSWER_TIME) - std::chrono::steady_clock::now());
    pollfd ready = {in_fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char byte;
    if (read(in_fd, &byte, 1) != 1) break;
    seen += byte;
    answered = byte == 'c' && InAnswer(seen, start);
  }
  // What came before the answer was typed; a piece of one cut off by the
  // deadline was not, and once it has begun (ESC [ ?) neither is its rest.
  const bool cut = !answered && InAnswer(seen, start);
  answer_cut = cut && seen.size() - start >= 3;
  const std::size_t typed_ahead = answered || cut ? start : seen.size();
  KeyParser parser;
  parser.Feed({reinterpret_cast<const std::uint8_t*>(seen.data()), typed_ahead}, typed);
  parser.Flush(typed);
  if (!answered) return false;
  std::string_view attributes = std::string_view(seen).substr(start + 3);
  attributes.remove_suffix(1);  // the c
  while (!attributes.empty()) {
    const std::size_t end = std::min(attributes.find(';'), attributes.size());
    if (attributes.substr(0, end) == "4") return true;
    attributes.remove_prefix(std::min(end + 1, attributes.size()));
  }
  return false;
}

}  // namespace frontend
